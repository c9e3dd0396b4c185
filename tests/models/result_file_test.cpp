// The decoders against bytes placed by hand at the offsets of the file format, so that
// the disk writer and the reader cannot share a mistake.
#include "models/result_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace taviro {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Roster(std::uint8_t digit1, std::uint8_t digit2, std::size_t size = 256) {
  Bytes b(size, 0);
  if (size > 130) {
    b[129] = digit1;
    b[130] = digit2;
  }
  return b;
}

TEST(DecodeRosterTest, Table) {
  struct Case {
    std::uint8_t d1, d2;
    int expected;
  };
  const Case cases[] = {
      {'7', ' ', 7},
      {'1', '2', 12},
      {'0', ' ', 0},
      {'4', '0', 40},
      // The digits are not checked: the formula gives what it gives.
      {'A', ' ', 17},
      {' ', ' ', -16},
      {0, '5', -475},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeRoster(Roster(c.d1, c.d2)), c.expected) << c.d1 << c.d2;
  }
}

TEST(DecodeRosterTest, ShorterThanTwoRecordsIsUnusable) {
  EXPECT_FALSE(DecodeRoster(Roster('7', ' ', 255)).has_value());
  EXPECT_FALSE(DecodeRoster(Bytes{}).has_value());
  EXPECT_EQ(DecodeRoster(Roster('7', ' ', 300)), 7);
}

// A result file of 13 records, with a valid identity: sex 'M', no results yet.
class ResultFile {
 public:
  explicit ResultFile(std::size_t size = 13 * 128) : bytes_(size, 0) {
    Put(158, {'M'});
    Put(174, {0});
  }
  ResultFile& Put(std::size_t offset, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) {
      if (offset < bytes_.size()) bytes_[offset] = v;
      ++offset;
    }
    return *this;
  }
  ResultFile& Progress(std::uint8_t plan, std::uint8_t half, std::uint8_t last) {
    return Put(176, {plan}).Put(172, {half}).Put(174, {last});
  }
  ResultFile& Size(std::size_t size) {
    bytes_.resize(size);
    return *this;
  }
  std::optional<Student> Decode() const { return DecodeResultFile(bytes_); }

 private:
  Bytes bytes_;
};

TEST(DecodeResultFileTest, Identity) {
  ResultFile file;
  // Surname "Aé" + a control byte, first name "Zo": the 30 bytes are kept as they are.
  file.Put(128, {'A', 0x82, 0x01});
  for (std::size_t k = 131; k < 158; ++k) file.Put(k, {' '});
  file.Put(143, {'Z', 'o'});
  file.Put(158, {'F'}).Put(159, {62}).Put(162, {35}).Put(166, {33});
  file.Progress(4, 2, 3);
  const auto s = file.Decode();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, std::string("A\x82\x01") + std::string(12, ' ') + "Zo" + std::string(13, ' '));
  EXPECT_EQ(s->sex, 'F');
  EXPECT_EQ(s->birth_year, 62);
  EXPECT_EQ(s->csp, 3);
  EXPECT_EQ(s->school_level, 1);
  EXPECT_EQ(s->plan, 4);
  EXPECT_EQ(s->half_plan, 2);
  EXPECT_EQ(s->last_series, 3);
}

TEST(DecodeResultFileTest, BirthYearAndPlus32Fields) {
  // Byte 159 = 0: the year comes from byte 160.
  auto s = ResultFile().Put(159, {0}).Put(160, {75}).Decode();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->birth_year, 75);
  // Byte 159 set: byte 160 is not used.
  s = ResultFile().Put(159, {80}).Put(160, {75}).Decode();
  EXPECT_EQ(s->birth_year, 80);
  // A +32 byte below 32 wraps round to 224..255.
  s = ResultFile().Put(162, {31}).Put(166, {0}).Decode();
  EXPECT_EQ(s->csp, 255);
  EXPECT_EQ(s->school_level, 224);
}

TEST(DecodeResultFileTest, SexByteZeroOrBlankRefusesTheFile) {
  EXPECT_FALSE(ResultFile().Put(158, {0}).Decode());
  EXPECT_FALSE(ResultFile().Put(158, {' '}).Decode());
  const auto s = ResultFile().Put(158, {'x'}).Decode();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->sex, 'x');
}

TEST(DecodeResultFileTest, NoResultsMarkerReadsNothingAfterTheIdentity) {
  // Progress that gives sessions in every series, and bytes in their areas.
  ResultFile file;
  file.Progress(2, 2, 6).Put(169, {255}).Put(180, {100, 0, 20, 0, 60, 0, 90});
  file.Put(381, {5, 0, 0, 82}).Put(896, {37, 0, 4});
  auto s = file.Decode();
  ASSERT_TRUE(s);
  for (Series series : kAllSeries) EXPECT_EQ(s->Sessions(series), 0u);
  EXPECT_FALSE(s->results_c);
  EXPECT_EQ(s->plan, 2);
  // Records 2 to 12 are not needed: two records are enough.
  s = file.Size(256).Decode();
  EXPECT_TRUE(s);
}

TEST(DecodeResultFileTest, SeriesTSessions) {
  ResultFile file;
  file.Progress(1, 1, 1);  // two T tests
  // Session 1 at 180: weighting 40, speed 300 (1, 44), comprehension 70, efficiency 120.
  file.Put(180, {40, 1, 44, 0xEE, 70, 0, 120, 0xEE});
  // Session 2 at 188: weighting 100, speed 25, comprehension 80, efficiency 258 (1, 2).
  file.Put(188, {100, 0, 25, 0, 80, 1, 2});
  const auto s = file.Decode();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->results_t.size(), 2u);
  EXPECT_EQ(s->results_t[0].speed, 300);
  EXPECT_EQ(s->results_t[0].comprehension, 70);
  EXPECT_EQ(s->results_t[0].efficiency, 120);
  EXPECT_EQ(s->results_t[0].weighted_efficiency, 120);
  EXPECT_EQ(s->results_t[1].speed, 25);
  EXPECT_EQ(s->results_t[1].comprehension, 80);
  EXPECT_EQ(s->results_t[1].efficiency, 258);
  EXPECT_EQ(s->results_t[1].weighted_efficiency, 129);
}

TEST(DecodeResultFileTest, SeriesAToFSessions) {
  ResultFile file;
  file.Progress(0, 2, 6);  // two sessions of every series A to F, one T test
  file.Put(381, {7, 0, 0, 32 + 65}).Put(386, {8, 0, 0, 32 + 70});  // A: speed, score +32
  file.Put(634, {0, 18}).Put(638, {1, 4});                         // B: 18, 260
  file.Put(886, {0, 1, 0, 2, 0, 3, 0, 4, 1, 5});                   // C error counts
  file.Put(896, {32 + 5, 0, 9}).Put(899, {32 + 6, 0, 4});          // C: speed +32, errors
  file.Put(1018, {0, 55}).Put(1020, {0, 61});                      // D: percentage
  file.Put(1136, {'S'});                                           // E: no tolerance
  file.Put(1139, {40, 0, 52}).Put(1144, {45, 0, 57});              // E: score, % auteur
  file.Put(1390, {1, 44}).Put(1394, {0, 12});                      // F: only the low byte
  const auto s = file.Decode();
  ASSERT_TRUE(s);

  ASSERT_EQ(s->results_a.size(), 2u);
  EXPECT_EQ(s->results_a[0].speed, 7);
  EXPECT_EQ(s->results_a[0].score, 65);
  EXPECT_EQ(s->results_a[1].speed, 8);
  EXPECT_EQ(s->results_a[1].score, 70);
  ASSERT_EQ(s->results_b.size(), 2u);
  EXPECT_EQ(s->results_b[0].speed, 18);
  EXPECT_EQ(s->results_b[1].speed, 260);
  ASSERT_TRUE(s->results_c);
  EXPECT_EQ(s->results_c->not_seen, 1);
  EXPECT_EQ(s->results_c->same_beginning, 2);
  EXPECT_EQ(s->results_c->same_middle, 3);
  EXPECT_EQ(s->results_c->same_end, 4);
  EXPECT_EQ(s->results_c->no_resemblance, 261);
  ASSERT_EQ(s->results_c->first_result.size(), 2u);
  EXPECT_EQ(s->results_c->first_result[0].speed, 5);
  EXPECT_EQ(s->results_c->first_result[0].errors, 9);
  EXPECT_EQ(s->results_c->first_result[1].speed, 6);
  EXPECT_EQ(s->results_c->first_result[1].errors, 4);
  ASSERT_EQ(s->results_d.size(), 2u);
  EXPECT_EQ(s->results_d[0].percentage, 55);
  EXPECT_EQ(s->results_d[1].percentage, 61);
  EXPECT_FALSE(s->spelling_tolerance);
  ASSERT_EQ(s->results_e.size(), 2u);
  EXPECT_EQ(s->results_e[0].score, 40);
  EXPECT_EQ(s->results_e[0].author_percentage, 52);
  EXPECT_EQ(s->results_e[1].score, 45);
  EXPECT_EQ(s->results_e[1].author_percentage, 57);
  ASSERT_EQ(s->results_f.size(), 2u);
  EXPECT_EQ(s->results_f[0].speed, 44);  // stored 1, 44 (300)
  EXPECT_EQ(s->results_f[1].speed, 12);
  EXPECT_EQ(s->results_t.size(), 1u);
}

TEST(DecodeResultFileTest, ToleranceMarker) {
  // Any byte but 'S' is tolerance.
  auto s = ResultFile().Progress(0, 1, 3).Put(1136, {'s'}).Decode();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->spelling_tolerance);
  // Without series E sessions the marker is not read: the student keeps tolerance.
  s = ResultFile().Progress(0, 1, 2).Put(1136, {'S'}).Decode();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->results_e.empty());
  EXPECT_TRUE(s->spelling_tolerance);
}

TEST(DecodeResultFileTest, NoSeriesCSessionMeansNoBlock) {
  const auto s = ResultFile().Progress(0, 1, 4).Put(886, {0, 9}).Decode();  // A D E B
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->results_c);
  EXPECT_EQ(s->results_b.size(), 1u);
}

TEST(DecodeResultFileTest, CountsAboveTheRoomKeepTheSessionsThatFit) {
  // Plan 100: 101 T tests and 202 sessions of each series A to F.
  ResultFile file;
  file.Progress(100, 2, 6);
  // The last session that fits in each area.
  file.Put(180 + 8 * 24, {100, 0, 33, 0, 66, 0, 99});
  file.Put(381 + 5 * 25, {11, 0, 0, 32 + 44});
  file.Put(634 + 4 * 62, {0, 55});
  file.Put(896 + 3 * 39, {32 + 12, 0, 13});
  file.Put(1018 + 2 * 58, {0, 88});
  file.Put(1139 + 5 * 27, {66, 0, 67});
  file.Put(1390 + 4 * 68, {0, 19});
  const auto s = file.Decode();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->results_t.size(), 25u);
  EXPECT_EQ(s->results_t.back().speed, 33);
  EXPECT_EQ(s->results_t.back().efficiency, 99);
  ASSERT_EQ(s->results_a.size(), 26u);
  EXPECT_EQ(s->results_a.back().speed, 11);
  EXPECT_EQ(s->results_a.back().score, 44);
  ASSERT_EQ(s->results_b.size(), 63u);
  EXPECT_EQ(s->results_b.back().speed, 55);
  ASSERT_TRUE(s->results_c);
  ASSERT_EQ(s->results_c->first_result.size(), 40u);
  EXPECT_EQ(s->results_c->first_result.back().speed, 12);
  EXPECT_EQ(s->results_c->first_result.back().errors, 13);
  ASSERT_EQ(s->results_d.size(), 59u);
  EXPECT_EQ(s->results_d.back().percentage, 88);
  ASSERT_EQ(s->results_e.size(), 28u);
  EXPECT_EQ(s->results_e.back().score, 66);
  EXPECT_EQ(s->results_e.back().author_percentage, 67);
  ASSERT_EQ(s->results_f.size(), 69u);
  EXPECT_EQ(s->results_f.back().speed, 19);
}

// Each read needs all its records. A student with sessions in every series reads
// records 1, 1-2, 2-3, 4-6, 6-7, 7-8, 8-9 and 10-12: one byte short of the end of any
// of them refuses the file.
TEST(DecodeResultFileTest, TruncatedAtEachReadBoundary) {
  for (std::size_t end : {256u, 384u, 512u, 896u, 1024u, 1152u, 1280u, 1664u}) {
    ResultFile file;
    file.Progress(2, 2, 6);
    EXPECT_FALSE(file.Size(end - 1).Decode()) << "file of " << end - 1 << " bytes";
  }
  EXPECT_TRUE(ResultFile().Progress(2, 2, 6).Size(1664).Decode());
}

// Only the reads a student needs must succeed.
TEST(DecodeResultFileTest, ShortFilesHoldingEverythingNeeded) {
  struct Case {
    int last_series;     // with plan 0 and half-plan 1: the series up to it have a session
    std::size_t needed;  // bytes
  };
  const Case cases[] = {
      {0, 384},   // no session at all, yet records 1 and 2 are read
      {1, 512},   // A: records 2 to 3
      {2, 1152},  // D: records 7 to 8
      {3, 1280},  // E: records 8 to 9
      {5, 1280},  // B and C fit in the records before
      {6, 1664},  // F: records 10 to 12
  };
  for (const Case& c : cases) {
    ResultFile file;
    file.Progress(0, 1, static_cast<std::uint8_t>(c.last_series));
    EXPECT_TRUE(file.Size(c.needed).Decode()) << "last series " << c.last_series;
    EXPECT_FALSE(file.Size(c.needed - 1).Decode()) << "last series " << c.last_series;
  }
}

}  // namespace
}  // namespace taviro
