// The roster file FICGEST.DAT and the result files ELEVnn.DAT decoded from their bytes.
// Both are files of 128-byte records; the decoders see the bytes read from the start of
// the file and treat a read that would go past them as a failed read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "models/student.hpp"

namespace taviro {

// How many records the loading reads from the start of each file: the whole of what
// the decoders can use.
inline constexpr int kRosterRecords = 2;
inline constexpr int kResultFileRecords = 13;

// Number of enrolled students from the two digit characters at bytes 129 and 130 (the
// second a blank for a one-digit number), not verified; may be 0 or negative (nobody
// enrolled). None when the roster is shorter than its two records: it is unusable.
std::optional<int> DecodeRoster(std::span<const std::uint8_t> bytes);

// The student of a result file, with his session lists. None when the file holds no
// student (sex byte 0 or blank) or is too short for one of the reads it needs.
//
// A session count larger than its series' area holds keeps the sessions that fit; the
// area's end is never read past. A student without series E sessions keeps
// spelling_tolerance true, the course's default (only the 'S' marker of series E says
// otherwise), so sample building compares him as a student with tolerance.
std::optional<Student> DecodeResultFile(std::span<const std::uint8_t> bytes);

// Why a result file gives no student.
enum class ResultFileRefusal { kNoStudent, kTooShort };
// The same decoding, saying why a file is refused.
std::variant<Student, ResultFileRefusal> DecodeResultFileWithReason(
    std::span<const std::uint8_t> bytes);

}  // namespace taviro
