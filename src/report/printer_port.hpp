// The printer port: where printed pages go. A page arrives as the cells of the screen
// with the printer decisions already made (set-up string before it, page eject before
// it); each destination turns it into what its printer takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/processes/printer_device.hpp"
#include "platform/terminal/cells.hpp"

namespace taviro {

struct PrintedPage {
  ScreenCells cells;                  // the 25 rows, byte and glyph set per cell
  std::optional<std::string> setup;   // the set-up string, before the first page
  std::optional<std::uint8_t> eject;  // the page-eject character, before every other page
  // After a failed attempt at this page: how much of it the printer holds already
  // (PrintResult::delivered). The port sends only the rest.
  std::size_t delivered = 0;
};

struct PrintResult {
  // The printer was ready and was sent the page (false: it had an error pending from
  // before and was sent nothing).
  bool sent = false;
  // Every byte of the page reached the printer.
  bool printed = false;
  // How much of the page the printer holds, earlier attempts included, in the port's
  // own measure: a retry of the page passes it back as PrintedPage::delivered.
  std::size_t delivered = 0;
  // The printer holds the set-up string the page carries.
  bool setup_taken = false;
  // The printer holds the start of the page after the set-up string (its page eject,
  // when it has one): the page stands on the sheet, whole or not.
  bool page_begun = false;
  // Why the page did not print, in French, naming the destination; may be empty.
  std::string cause;
};

// Where a part of a report begins: the automatic run's sample description, then each
// student; a report printed from the menus is one part, of the chosen individual (or of
// the sample when there is none). A destination may give each part a place of its own.
enum class PartKind { kDescription, kStudent };
struct PartInfo {
  PartKind kind = PartKind::kDescription;
  std::string name;  // kStudent: the student's 30-byte CP850 name
};

// What the destination did at the start of a part.
struct PartStart {
  // The part's pages go to a printer of its own, whose state follows (a new one's first
  // page is preceded by the set-up string and starts a sheet, as a printer's first page
  // is; one the part's name had before goes on where it stopped).
  bool own_printer = false;
  bool setup_pending = true;
  bool eject_toggle = true;
  // Why the part before could not be finished, in French, naming it; empty when it was.
  std::string cause;
};

// The printer's flags once it was given the page: each changes once the printer holds the
// bytes that carry it, so that a page tried again brings its set-up string and page eject
// until they get through.
inline void FollowPrintedPage(const PrintedPage& page, const PrintResult& result,
                              bool& setup_pending, bool& eject_toggle) {
  if (!result.sent) return;
  if (result.setup_taken) setup_pending = false;
  if (result.page_begun) eject_toggle = !page.eject.has_value();
}

// The printer's flags once a part began: those of the part's own printer, when it has one.
inline void FollowPartStart(const PartStart& start, bool& setup_pending, bool& eject_toggle) {
  if (!start.own_printer) return;
  setup_pending = start.setup_pending;
  eject_toggle = start.eject_toggle;
}

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends the page; while the printer takes nothing, `wait` says whether to go on.
  virtual PrintResult Print(const PrintedPage& page, PrinterWait& wait) = 0;
  // Forgets an error the printer reported outside a page.
  virtual void ClearError() = 0;
  // What prints next, as the menus name it (UTF-8): a report (a menu command, or the
  // automatic run as a whole) or, within the automatic run, one of a part's reports (a
  // table, a chart, the card). A destination of documents titles and bookmarks with it.
  enum class Naming { kReport, kSection };
  virtual void NameReport(Naming /*naming*/, const std::string& /*name*/) {}
  // The end of a report (what one menu command prints; the whole automatic run is one):
  // a destination that takes whole documents writes them here. The French reason when
  // that failed, else empty.
  virtual std::string EndReport(PrinterWait& /*wait*/) { return {}; }
  // A part of the report begins (PartInfo); the part before it, if any, has ended.
  virtual PartStart BeginPart(const PartInfo& /*part*/, PrinterWait& /*wait*/) { return {}; }
};

}  // namespace taviro
