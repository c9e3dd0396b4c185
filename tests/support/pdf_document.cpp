/*
 * Reads a PDF through qpdf into plain values a test can compare. Pages are numbered first, keyed
 * by object identity, because a bookmark points to a page object and not to a number. The outline
 * tree is then flattened, parents before their children, with that table turning each destination
 * into a page number.
 */
#include "support/pdf_document.hpp"

// Has to stand before the first qpdf header, which looks at it while being included.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>
#include <map>

namespace taviro::testing {

namespace {

void ListOutlines(std::vector<QPDFOutlineObjectHelper> items,
                  const std::map<QPDFObjGen, int>& pages, int depth,
                  std::vector<std::string>& lines) {
  for (QPDFOutlineObjectHelper& item : items) {
    const auto page = pages.find(item.getDestPage().getObjGen());
    // At depth 1 an item "Totals" leading to the third page gives "  Totals @3"; a destination
    // missing from the page table gives "@?".
    lines.push_back(std::string(2 * static_cast<std::size_t>(depth), ' ') + item.getTitle() + " @" +
                    (page == pages.end() ? std::string("?") : std::to_string(page->second)));
    ListOutlines(item.getKids(), pages, depth + 1, lines);
  }
}

std::string InfoText(QPDFObjectHandle info, const char* key) {
  // The check lets a trailer without /Info end in empty strings.
  QPDFObjectHandle value = info.isDictionary() ? info.getKey(key) : QPDFObjectHandle::newNull();
  return value.isString() ? value.getUTF8Value() : std::string();
}

}  // namespace

PdfDocumentView ReadPdfDocument(const std::string& path) {
  PdfDocumentView view;
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str());
    std::map<QPDFObjGen, int> numbers;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
      numbers[page.getObjectHandle().getObjGen()] = ++view.pages;
    }
    QPDFOutlineDocumentHelper outlines(pdf);
    ListOutlines(outlines.getTopLevelOutlines(), numbers, 0, view.bookmarks);
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    view.title = InfoText(info, "/Title");
    view.creator = InfoText(info, "/Creator");
    view.creation_date = InfoText(info, "/CreationDate");
    view.language = InfoText(pdf.getRoot(), "/Lang");
    view.read = true;
  } catch (const std::exception&) {
    // Pages and bookmarks gathered before the exception stay in the view, so read has to be
    // checked first.
    view.read = false;
  }
  return view;
}

}  // namespace taviro::testing
