#include "platform/documents/pdf_assembly.hpp"

// qpdf's own pointers are std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/processes/printer_signals.hpp"
#include "platform/system/build_settings.hpp"

namespace taviro {

namespace {

// The document's bytes to the output in large writes: qpdf hands them over a few bytes
// at a time.
class OutputPipeline : public Pipeline {
 public:
  explicit OutputPipeline(PdfOutput& output) : Pipeline("taviro", nullptr), output_(output) {
    buffer_.reserve(kBufferSize);
  }
  void write(unsigned char const* data, size_t length) override {
    if (buffer_.size() + length > kBufferSize) Flush();
    if (length >= kBufferSize) {
      Send(data, length);
    } else {
      buffer_.insert(buffer_.end(), data, data + length);
    }
  }
  // qpdf ends each stream's pipelines with their next one: the bytes go at Flush.
  void finish() override {}
  void Flush() {
    if (buffer_.empty()) return;
    Send(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  void Send(unsigned char const* data, size_t length) {
    if (!output_.Write(data, length)) throw std::runtime_error("write");
  }

  PdfOutput& output_;
  std::vector<unsigned char> buffer_;
};

// A file's bytes mapped in memory while a document reads them: qpdf reads a document
// from a file by seeking before each object, a system call each time, and from memory
// with none. The pages stay the file's, out of the program's own memory.
class MappedFile {
 public:
  explicit MappedFile(int fd) { Map(fd); }
  // The file at the path, not opened() when it cannot be opened to read.
  explicit MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      opened_ = false;
      return;
    }
    try {
      Map(fd);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);  // the mapping keeps the bytes
  }
  ~MappedFile() {
    if (bytes_ != nullptr) ::munmap(const_cast<char*>(bytes_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  void ReadInto(QPDF& pdf, const char* description) const {
    pdf.processMemoryFile(description, bytes_, size_);
  }
  bool opened() const { return opened_; }
  bool empty() const { return size_ == 0; }

 private:
  void Map(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw std::runtime_error("fstat");
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ == 0) return;
    void* bytes = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes == MAP_FAILED) throw std::runtime_error("mmap");
    bytes_ = static_cast<const char*>(bytes);
  }

  bool opened_ = true;
  const char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

QPDFObjectHandle Text(const std::string& utf8) {
  return QPDFObjectHandle::newUnicodeString(utf8);
}

// The footer's sheet as a form XObject: its one content stream, compressed as it is,
// with the sheet's size and the resources all footers share (one font, one state).
QPDFObjectHandle FooterForm(QPDFPageObjectHelper& footer, QPDFObjectHandle& resources) {
  QPDFObjectHandle page = footer.getObjectHandle();
  QPDFObjectHandle contents = page.getKey("/Contents");
  if (!contents.isStream()) return footer.getFormXObjectForPage();
  if (resources.isNull()) {
    resources = footer.getAttribute("/Resources", false);
    if (resources.isDictionary() && !resources.isIndirect()) {
      resources = page.getOwningQPDF()->makeIndirectObject(resources);
    }
  }
  QPDFObjectHandle dictionary = contents.getDict();
  dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
  dictionary.replaceKey("/BBox", footer.getMediaBox());
  dictionary.replaceKey("/Resources", resources);
  return contents;
}

// Each report sheet gets its footer: the footer's sheet as a form XObject, drawn over the
// sheet's own contents, which are closed in a save and restore of the graphics state so
// that whatever they leave changed does not move the footer. The footers' streams are
// copied with their data, so that their document goes before the whole one is written.
void LayFooters(QPDF& pdf, std::vector<QPDFPageObjectHelper>& sheets,
                const std::vector<std::string>& footers) {
  QPDFObjectHandle save = pdf.newStream("q\n");
  std::map<std::string, QPDFObjectHandle> placements;  // by their content: shared
  std::size_t next = 0;
  // One footers' document at a time: only its own objects are held while it is copied.
  for (const std::string& batch : footers) {
    QPDF footer_pdf;
    footer_pdf.setSuppressWarnings(true);
    footer_pdf.setImmediateCopyFrom(true);
    footer_pdf.processMemoryFile("pieds de page", batch.data(), batch.size());
    std::vector<QPDFPageObjectHelper> footer_pages =
        QPDFPageDocumentHelper(footer_pdf).getAllPages();
    if (footer_pages.size() > sheets.size() - next) throw std::runtime_error("footers");
    QPDFObjectHandle footer_resources = QPDFObjectHandle::newNull();
    for (QPDFPageObjectHelper& footer : footer_pages) {
      QPDFPageObjectHelper& sheet = sheets[next++];
      QPDFObjectHandle form = pdf.copyForeignObject(FooterForm(footer, footer_resources));
      QPDFObjectHandle resources = sheet.getAttribute("/Resources", true);
      if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        sheet.getObjectHandle().replaceKey("/Resources", resources);
      }
      if (!resources.getKey("/XObject").isDictionary()) {
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
      }
      int suffix = 1;
      const std::string name = resources.getUniqueResourceName("/Fx", suffix);
      resources.getKey("/XObject").replaceKey(name, form);
      const std::string content =
          "\nQ\n" + sheet.placeFormXObject(form, name, sheet.getMediaBox().getArrayAsRectangle());
      auto [placed, added] = placements.try_emplace(content);
      if (added) placed->second = pdf.newStream(content);
      sheet.addPageContents(save, true);
      sheet.addPageContents(placed->second, false);
    }
  }
  if (next != sheets.size()) throw std::runtime_error("footers");
}

// cairo makes every page a transparency group; the sheets are opaque ink on white paper,
// drawn the same with or without one, and the group is some 75 bytes a sheet.
void DropTransparencyGroups(std::vector<QPDFPageObjectHelper>& sheets) {
  for (QPDFPageObjectHelper& sheet : sheets) sheet.getObjectHandle().removeKey("/Group");
}

// The bookmarks' items, each an indirect dictionary linked to its parent and siblings.
struct OutlineItem {
  QPDFObjectHandle item;
  QPDFObjectHandle last_child;
  int visible = 0;  // the open descendants, for /Count
};

void Link(OutlineItem& parent, QPDFObjectHandle child) {
  child.replaceKey("/Parent", parent.item);
  if (parent.last_child.isNull()) {
    parent.item.replaceKey("/First", child);
  } else {
    parent.last_child.replaceKey("/Next", child);
    child.replaceKey("/Prev", parent.last_child);
  }
  parent.item.replaceKey("/Last", child);
  parent.last_child = child;
}

// The report's bookmarks after those the document has: a report's item and its parts
// open, the items under a part (a student's reports) closed.
void AddBookmarks(QPDF& pdf, const std::vector<QPDFPageObjectHelper>& sheets,
                  const std::vector<PdfBookmark>& bookmarks) {
  if (bookmarks.empty()) return;
  QPDFObjectHandle root = pdf.getRoot();
  QPDFObjectHandle outlines = root.getKey("/Outlines");
  if (!outlines.isDictionary()) {
    outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    root.replaceKey("/Outlines", outlines);
  }
  OutlineItem top{outlines, outlines.getKey("/Last"), 0};
  if (!top.last_child.isDictionary()) top.last_child = QPDFObjectHandle::newNull();
  QPDFObjectHandle earlier_count = outlines.getKey("/Count");
  const int earlier_visible =
      earlier_count.isInteger() ? std::abs(earlier_count.getIntValueAsInt()) : 0;
  std::vector<OutlineItem> path{top};
  // Closes the items deeper than `level`, adding their counts to their parents'.
  const auto close_to = [&](std::size_t level) {
    while (path.size() > level + 1) {
      OutlineItem done = path.back();
      path.pop_back();
      const bool open = path.size() < 3;  // the report's item and its parts
      if (done.visible > 0) {
        done.item.replaceKey("/Count",
                             QPDFObjectHandle::newInteger(open ? done.visible : -done.visible));
      }
      path.back().visible += 1 + (open ? done.visible : 0);
    }
  };
  for (const PdfBookmark& bookmark : bookmarks) {
    if (bookmark.sheet >= sheets.size()) continue;
    const std::size_t level = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(bookmark.level, 0)), path.size() - 1);
    close_to(level);
    QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", Text(bookmark.title));
    QPDFObjectHandle destination = QPDFObjectHandle::newArray();
    destination.appendItem(sheets[bookmark.sheet].getObjectHandle());
    destination.appendItem(QPDFObjectHandle::newName("/Fit"));
    item.replaceKey("/Dest", destination);
    Link(path.back(), item);
    path.push_back({item, QPDFObjectHandle::newNull(), 0});
  }
  close_to(0);
  outlines.replaceKey("/Count",
                      QPDFObjectHandle::newInteger(earlier_visible + path.back().visible));
  root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

// The creator in the documents' properties: "TAVIRO 3.2".
std::string PdfCreator() {
  return std::string("TAVIRO ") + build::kVersion;
}

void SetProperties(QPDF& pdf, const PdfAssembly& assembly) {
  QPDFObjectHandle trailer = pdf.getTrailer();
  QPDFObjectHandle info = trailer.getKey("/Info");
  if (!info.isDictionary()) {
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
  }
  // A document keeps the title and creation it had: pages added to it do not make it
  // another document.
  if (!info.getKey("/Title").isString()) info.replaceKey("/Title", Text(assembly.title));
  if (!info.getKey("/CreationDate").isString()) {
    info.replaceKey("/CreationDate", QPDFObjectHandle::newString(assembly.date));
  }
  if (!info.getKey("/Creator").isString()) info.replaceKey("/Creator", Text(PdfCreator()));
  info.replaceKey("/ModDate", QPDFObjectHandle::newString(assembly.date));
  pdf.getRoot().replaceKey("/Lang", Text("fr"));
}

}  // namespace

PdfResult AssemblePdf(const PdfAssembly& assembly, PdfOutput& output) {
  const PrinterSignalsIgnored ignored;
  try {
    const MappedFile report_bytes(assembly.report_fd);
    QPDF report;
    report.setSuppressWarnings(true);
    report_bytes.ReadInto(report, "rapport");
    std::vector<QPDFPageObjectHelper> sheets = QPDFPageDocumentHelper(report).getAllPages();
    std::optional<MappedFile> earlier_bytes;
    QPDF earlier;
    QPDF* document = &report;
    if (assembly.earlier != nullptr) {
      earlier_bytes.emplace(*assembly.earlier);
      if (!earlier_bytes->opened()) throw std::runtime_error("open");
    }
    if (earlier_bytes && !earlier_bytes->empty()) {
      earlier.setSuppressWarnings(true);
      try {
        earlier_bytes->ReadInto(earlier, assembly.earlier->c_str());
      } catch (const std::exception&) {
        return {false,
                "le fichier n'est plus un document PDF que TAVIRO sait lire : il est "
                "laissé tel quel"};
      }
      QPDFPageDocumentHelper pages(earlier);
      for (QPDFPageObjectHelper& sheet : sheets) pages.addPage(sheet, false);
      std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
      sheets.assign(all.end() - static_cast<std::ptrdiff_t>(sheets.size()), all.end());
      document = &earlier;
    } else {
      // The report's own document: its producer's properties give way to ours.
      report.getTrailer().removeKey("/Info");
    }
    DropTransparencyGroups(sheets);
    LayFooters(*document, sheets, assembly.footers);
    AddBookmarks(*document, sheets, assembly.bookmarks);
    SetProperties(*document, assembly);
    QPDFWriter writer(*document);
    OutputPipeline pipeline(output);
    writer.setOutputPipeline(&pipeline);
    // Stream data as it is: the earlier pages are copied, not decoded or compressed again;
    // only the new streams that are not compressed (the footers' placing) are. No object
    // streams are made: packing the dictionaries anew at each report's end costs more
    // than twice the time per earlier sheet for a quarter of their bytes.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(true);
    writer.setObjectStreamMode(qpdf_o_preserve);
    writer.write();
    pipeline.Flush();
  } catch (const std::exception& e) {
    if (output.error != 0) return output.Failure();
    return {false, std::string("le document PDF n'a pu être assemblé (") + e.what() + ")"};
  }
  return {true, {}};
}

std::optional<std::string> PdfReadRefusal(const std::string& path) {
  try {
    const MappedFile bytes(path);
    if (!bytes.opened()) return std::string("ne peut être lu");
    if (bytes.empty()) return std::nullopt;
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    bytes.ReadInto(pdf, path.c_str());
    QPDFPageDocumentHelper(pdf).getAllPages();
  } catch (const std::exception&) {
    return std::string(
        "n'est pas un document PDF que TAVIRO sait lire, ses pages seraient perdues");
  }
  return std::nullopt;
}

}  // namespace taviro
