#include "report/page_formats.hpp"

#include <algorithm>

#include "codepage/letter_case.hpp"
#include "platform/documents/pdf_module.hpp"
#include "report/pdf_printer.hpp"

namespace taviro {

namespace {

std::unique_ptr<PrinterPort> PdfPort(const std::string& target, PrinterDevice* command) {
  if (command != nullptr) return std::make_unique<PdfPrinter>(*command);
  return std::make_unique<PdfPrinter>(target);
}

const PageFormat kPageFormats[] = {
    {"raw", "les octets de l'imprimante, tels quels", RawPageBytes},
    {"text", "les pages en texte UTF-8, un saut de page entre les feuilles", TextPageBytes},
    {"pdf", "un document A4, deux pages d'écran par feuille", nullptr, PdfPort, LoadPdfModule,
     PdfFileRefusalInModule},
};

// The width the words take in --help, their blank included.
constexpr std::size_t kWordColumn = 6;

}  // namespace

std::span<const PageFormat> PageFormats() {
  return kPageFormats;
}

const PageFormat& DefaultPageFormat() {
  return kPageFormats[0];
}

const PageFormat* PageFormatOfWord(std::string_view word) {
  for (const PageFormat& format : kPageFormats) {
    if (SameAsciiLetters(word, format.word)) return &format;
  }
  return nullptr;
}

std::string PageFormatWords() {
  std::string words;
  const std::size_t count = std::size(kPageFormats);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) words += i + 1 == count ? " ou " : ", ";
    words += kPageFormats[i].word;
  }
  return words;
}

std::string PageFormatHelp() {
  std::string lines;
  const std::size_t count = std::size(kPageFormats);
  for (std::size_t i = 0; i < count; ++i) {
    const PageFormat& format = kPageFormats[i];
    std::string word(format.word);
    word.resize(std::max(kWordColumn, word.size() + 1), ' ');
    lines += "  " + word + std::string(format.help);
    if (&format == &DefaultPageFormat()) lines += " (par défaut)";
    lines += i + 1 == count ? ".\n" : " ;\n";
  }
  return lines;
}

}  // namespace taviro
