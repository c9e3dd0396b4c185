/*
 * Reads a workbook by running unzip for each part and searching the XML as plain text, without a
 * parser. ReadWorkbook loads the shared strings and the style formats first, since cells refer to
 * both by index, and then fills one ReadSheet for each sheet. The search relies on well-formed XML
 * with double-quoted attributes.
 */
#include "support/xlsx_reader.hpp"

#include <cstdlib>
#include <string_view>

#include "platform/processes/child_process.hpp"

namespace taviro::testing {

namespace {

// With -p, unzip writes the bare part to its output. A part that is not in the zip gives an empty
// string, the same as an empty part.
std::string Part(const std::string& path, const std::string& part) {
  const ChildResult r = RunChild({"unzip", "-p", path, part}, {}, 64 << 20);
  if (!r.started || r.exit_status != 0) return {};
  return {r.output.begin(), r.output.end()};
}

// Decodes in one pass, so a character that came out of an entity is not decoded a second time.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const std::size_t end = s.find(';', i);
    const std::string_view entity = s.substr(i + 1, end - i - 1);
    if (entity == "amp") out += '&';
    if (entity == "lt") out += '<';
    if (entity == "gt") out += '>';
    if (entity == "quot") out += '"';
    if (entity == "apos") out += '\'';
    i = end;
  }
  return out;
}

// The value of attribute `name` inside the tag text.
std::string Attribute(std::string_view tag, std::string_view name) {
  // The leading space makes the whole name match: a search for t does not stop inside count="5".
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t start = at + key.size();
  return Unescape(tag.substr(start, tag.find('"', start) - start));
}

// Every element <name ...>...</name> or <name .../>: its opening tag and its content.
struct Element {
  // Both members are views into the searched XML, which must outlive them.
  std::string_view tag;
  std::string_view content;
};
std::vector<Element> Elements(std::string_view xml, std::string_view name) {
  std::vector<Element> found;
  const std::string open = "<" + std::string(name);
  const std::string close = "</" + std::string(name) + ">";
  std::size_t at = 0;
  while ((at = xml.find(open, at)) != std::string_view::npos) {
    // The character after the name tells c from col and sheet from sheets, which begin alike.
    const char after = xml[at + open.size()];
    if (after != ' ' && after != '>' && after != '/') {
      at += open.size();
      continue;
    }
    const std::size_t tag_end = xml.find('>', at);
    Element e{xml.substr(at, tag_end + 1 - at), {}};
    if (xml[tag_end - 1] != '/') {
      // The content ends at the first closing tag, so an element must not hold another of its own
      // name.
      const std::size_t end = xml.find(close, tag_end);
      e.content = xml.substr(tag_end + 1, end - tag_end - 1);
      at = end + close.size();
    } else {
      at = tag_end + 1;
    }
    found.push_back(e);
  }
  return found;
}

// The text of <t> pieces in a shared string or a cell's own.
std::string SharedText(std::string_view si) {
  // Formatted text is split into several pieces, which are joined here in order.
  std::string text;
  for (const Element& t : Elements(si, "t")) text += Unescape(t.content);
  return text;
}

// "B12" to column 1 (from 0) and row 12.
void Reference(const std::string& ref, std::size_t& col, std::size_t& row) {
  col = 0;
  std::size_t i = 0;
  // Letters are digits in base 26 with A as 1: "AA3" goes 1, then 27, and less 1 gives column 26,
  // row 3.
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) col = col * 26 + (ref[i] - 'A' + 1);
  col -= 1;
  row = std::strtoul(ref.c_str() + i, nullptr, 10);
}

}  // namespace

std::string WorkbookPart(const std::string& path, const std::string& part) {
  return Part(path, part);
}

std::vector<std::string> WorkbookParts(const std::string& path, const std::string& prefix) {
  // unzip -Z1: one name a line.
  const ChildResult r = RunChild({"unzip", "-Z1", path}, {}, 1 << 20);
  std::vector<std::string> parts;
  if (!r.started || r.exit_status != 0) return parts;
  std::string name;
  for (const char c : r.output) {
    if (c != '\n') {
      name += c;
      continue;
    }
    if (name.starts_with(prefix)) parts.push_back(name);
    name.clear();
  }
  return parts;
}

ReadCell Num(double value) {
  return {true, {}, value};
}

std::vector<ReadSheet> ReadWorkbook(const std::string& path) {
  const std::string workbook = Part(path, "xl/workbook.xml");
  if (workbook.empty()) return {};
  std::vector<std::string> strings;
  const std::string shared = Part(path, "xl/sharedStrings.xml");
  for (const Element& si : Elements(shared, "si")) strings.push_back(SharedText(si.content));

  // The number format of each style index (cellXfs), built in or custom.
  const std::string styles = Part(path, "xl/styles.xml");
  // Seeds three built-in formats. An id found neither here nor among the file's own gives an empty
  // format.
  std::map<std::string, std::string> custom = {{"0", "General"}, {"1", "0"}, {"2", "0.00"}};
  for (const Element& f : Elements(styles, "numFmt")) {
    custom[Attribute(f.tag, "numFmtId")] = Attribute(f.tag, "formatCode");
  }
  std::vector<std::string> style_formats;
  // Only the xf elements inside cellXfs count. Those of other lists would shift the indexes that
  // cells use.
  const auto xfs = Elements(styles, "cellXfs");
  if (!xfs.empty()) {
    for (const Element& xf : Elements(xfs[0].content, "xf")) {
      style_formats.push_back(custom[Attribute(xf.tag, "numFmtId")]);
    }
  }

  std::vector<ReadSheet> sheets;
  int n = 1;
  for (const Element& s : Elements(workbook, "sheet")) {
    ReadSheet sheet;
    sheet.name = Attribute(s.tag, "name");
    // Sheets are matched to files by position, so the second sheet in the workbook must be
    // sheet2.xml.
    const std::string xml = Part(path, "xl/worksheets/sheet" + std::to_string(n++) + ".xml");
    for (const Element& pane : Elements(xml, "pane")) {
      if (Attribute(pane.tag, "state") == "frozen") {
        sheet.frozen_rows = std::atoi(Attribute(pane.tag, "ySplit").c_str());
      }
    }
    for (const Element& filter : Elements(xml, "autoFilter")) {
      sheet.autofilter = Attribute(filter.tag, "ref");
    }
    for (const Element& col : Elements(xml, "col")) {
      const std::size_t first = std::strtoul(Attribute(col.tag, "min").c_str(), nullptr, 10);
      const std::size_t last = std::strtoul(Attribute(col.tag, "max").c_str(), nullptr, 10);
      // The range counts from 1 and includes both ends: min 2 and max 4 set widths[1] to widths[3]
      // and leave widths[0] at 0.
      if (sheet.widths.size() < last) sheet.widths.resize(last, 0);
      for (std::size_t c = first; c <= last; ++c) {
        sheet.widths[c - 1] = std::atof(Attribute(col.tag, "width").c_str());
      }
    }
    for (const Element& c : Elements(xml, "c")) {
      std::size_t col = 0, row = 0;
      const std::string ref = Attribute(c.tag, "r");
      Reference(ref, col, row);
      // A text is a shared string, or written in its cell (inlineStr).
      const std::string type = Attribute(c.tag, "t");
      const auto v = Elements(c.content, type == "inlineStr" ? "is" : "v");
      // A cell with a style but no value stays without a ReadCell.
      if (v.empty()) continue;
      const std::string raw = Unescape(v[0].content);
      ReadCell cell;
      if (type == "inlineStr") {
        // Takes the content as it stands, not raw, because SharedText does its own decoding.
        cell.text = SharedText(v[0].content);
      } else if (type == "s") {
        // An index beyond the shared strings throws, so a broken reference cannot pass as an empty
        // text.
        cell.text = strings.at(std::strtoul(raw.c_str(), nullptr, 10));
      } else {
        cell.number = true;
        cell.text = raw;
        cell.value = std::atof(raw.c_str());
        const std::string style = Attribute(c.tag, "s");
        const std::size_t index = style.empty() ? 0 : std::strtoul(style.c_str(), nullptr, 10);
        sheet.number_formats[ref] = index < style_formats.size() ? style_formats[index] : "";
      }
      // Grows the sheet just enough for this cell: "C2" in an empty sheet makes an empty row 1 and
      // a row 2 of three entries, the first two without a cell.
      if (sheet.rows.size() < row) sheet.rows.resize(row);
      auto& cells = sheet.rows[row - 1];
      if (cells.size() <= col) cells.resize(col + 1);
      cells[col] = cell;
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

}  // namespace taviro::testing
