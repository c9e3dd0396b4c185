// Where printed pages go, as the user names it: [FORMAT:]TARGET, TARGET a file or
// "|COMMAND" (a command line of the user's own, run by /bin/sh -c).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/files/output_target.hpp"
#include "platform/processes/printer_device.hpp"
#include "report/page_formats.hpp"
#include "report/printer_port.hpp"

namespace taviro {

struct Destination {
  const PageFormat* format = &DefaultPageFormat();  // an entry of report/page_formats
  std::string target;                               // a file name, or the command line
  bool command = false;                             // target is a command line

  bool operator==(const Destination&) const = default;
};

// What DEST's file name holds where each part's name goes (report/part_files_printer).
inline constexpr std::string_view kPartNameMark = "{nom}";

// Whether the destination is a file whose name holds {nom}.
bool NamesEachPart(const Destination& destination);

// The destination the words name, or the French reason they name none: an unknown
// format (with how to name a file whose name holds ":"), an empty file name or command,
// a NUL byte, {nom} (kPartNameMark) in a folder's name.
// The format word is read whatever its case. Touches no file.
std::variant<Destination, std::string> ParseDestinationText(std::string_view text);

// Why the destination's file cannot take the pages, in French, or none. Refused: a file
// in a folder that does not exist or takes no new file; a folder (one that holds a
// roster is a course disk); a block device (a disk) or a FAT12/16 disk image, which the
// pages would overwrite; a file named as the course's data files (FICGEST.DAT,
// ELEVnn.DAT, whatever the case and folder, the link or the file it names). A PDF file
// is written anew (a format of whole documents): it must also be a regular file the user
// may write (links followed). A character device (a printer port) and a FIFO take the
// pages of the other formats.
std::optional<std::string> DestinationRefusal(const Destination& destination);
// The same for a file found as `info` says.
std::optional<std::string> DestinationRefusal(const Destination& destination,
                                              const TargetInfo& info);

// With its format's module loaded: why the destination's file, there already, cannot keep
// its pages before those printed now (a pdf: file that is no PDF), in French, or none.
std::optional<std::string> PrinterFileRefusal(const Destination& destination);

// The printer of one destination that names no part's file: the device that takes its
// bytes (its file or command; none for a document's file, which its port writes) and the
// port its pages go to. The whole run ignores the printer signals (shell/printer_setup).
struct DestinationPrinter {
  std::unique_ptr<PrinterDevice> device;  // first, so that it goes after the port
  std::unique_ptr<PrinterPort> port;
};
DestinationPrinter MakeDestinationPrinter(const Destination& destination);

// True when the last part of the path is FICGEST.DAT or ELEVnn.DAT, whatever the case.
bool IsDataFileName(std::string_view path);

// ParseDestinationText, then DestinationRefusal for a file.
std::variant<Destination, std::string> ParseDestination(std::string_view text);

}  // namespace taviro
