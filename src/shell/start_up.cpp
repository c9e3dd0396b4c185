#include "shell/start_up.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>

#include "app.hpp"
#include "histograms/scale_table.hpp"
#include "textui/cp850.hpp"
#include "textui/dialogs.hpp"
#include "textui/format.hpp"

namespace taviro {

namespace {

// Colour 1 to colour 10: the colour set, then the monochrome set.
constexpr std::uint8_t kColourSet[] = {0x0F, 0x0B, 0x03, 0x3F, 0x0F, 0x74, 0xDF, 0x70, 0x3F, 0x0F};
constexpr std::uint8_t kMonochromeSet[] = {0x07, 0x0F, 0x07, 0x70, 0x70,
                                           0x01, 0xF0, 0x07, 0x70, 0x07};

// The course's name in block letters: '#' is a full block (219).
constexpr const char* kBanner[] = {
    "##   ## ####### ##   ##  #####  ", "##  ##  ##   ## ##   ## ##   ## ",
    "#####   ##   ## ##   ## ####### ", "##  ##  ##   ##  ## ##  ##   ## ",
    "##   ## #######   ###   ##   ## ",
};

constexpr int kHelpRow = 25;

struct ItemSpec {
  const char* text;
  int display_pos;
  int select_pos;
  int code;
  const char* help;
};

void AddItems(Menu& menu, std::initializer_list<ItemSpec> items) {
  for (const ItemSpec& item : items) {
    menu.AddItem(Cp(item.text), item.display_pos, item.select_pos, item.code, Cp(item.help));
  }
}

void OpenSubmenu(Menu& menu, int left, int top) {
  menu.OpenLevel(left, top, kHelpRow, Orientation::kVertical, kMenuFrame);
}

void BuildMainMenu(Menu& menu) {
  menu.OpenLevel(2, 1, kHelpRow, Orientation::kHorizontal, std::nullopt);
  AddItems(menu,
           {{" Fichiers ", 1, 2, 1, " Entrée des fichiers-résultats des élèves."},
            {" Critères ", 12, 2, 2, " Choix des critères définissant l'échantillon."},
            {" Automatique ", 23, 2, 28, " Traitement automatique de tous les élèves entrés."}});
  OpenSubmenu(menu, 24, 2);
  AddItems(menu, {{"Sélection", 1, 1, 3, ""}});
  OpenSubmenu(menu, 32, 4);
  AddItems(menu, {{"Résultats", 1, 1, 3, ""}, {"Graphiques", 2, 1, 4, ""}});
  menu.CloseLevel();
  AddItems(menu, {{"Exécution", 2, 1, 7, ""}});
  menu.CloseLevel();

  AddItems(menu, {{" Résultats ", 37, 2, 29, " Visualisation et impression des résultats."}});
  OpenSubmenu(menu, 38, 2);
  AddItems(menu,
           {{"Tous", 1, 0, 10, " Toutes les séries."},
            {"Série T", 2, 0, 11, " Vitesse, compréhension, efficacité et efficacité pondérée."},
            {"Série A", 3, 0, 12, " Vitesse et score."},
            {"Série B", 4, 0, 13, " Vitesse."},
            {"Série C", 5, 0, 14, " Vitesse et nombre d'erreurs."},
            {"Série D", 6, 0, 15, " Pourcentage."},
            {"Série E", 7, 0, 16, " Score et % auteur."},
            {"Série F", 8, 0, 17, " Vitesse."},
            {"Fiches", 9, 0, 18, " Inscription et avancement."}});
  menu.CloseLevel();

  AddItems(menu, {{" Graphiques ", 49, 2, 30,
                   " Visualisation et impression des histogrammes des résultats."}});
  OpenSubmenu(menu, 50, 2);
  AddItems(menu, {{"Tous", 1, 0, 20, " Toutes les séries."},
                  {"Série T", 2, 0, 21, " Vitesse et efficacité pondérée."},
                  {"Série A", 3, 0, 22, " Vitesse et score."},
                  {"Série B", 4, 0, 23, " Vitesse."},
                  {"Série C", 5, 0, 24, " Vitesse et nombre d'erreurs."},
                  {"Série D", 6, 0, 25, " Pourcentage."},
                  {"Série E", 7, 0, 26, " Score."},
                  {"Série F", 8, 0, 27, " Vitesse."}});
  menu.CloseLevel();

  AddItems(menu, {{" Options ", 62, 2, 31, " Modifier les options prédéfinies."}});
  OpenSubmenu(menu, 62, 2);
  AddItems(menu,
           {{"Filtre", 1, 1, 0, " Enlever ou changer le filtre d'avancement de l'échantillon."}});
  OpenSubmenu(menu, 56, 4);
  AddItems(menu, {{"Enlever", 1, 1, 5, ""}, {"Changer", 2, 1, 6, ""}});
  menu.CloseLevel();
  AddItems(menu, {{"Echelles", 2, 1, 0, " Modifier les échelles des histogrammes."}});
  menu.CloseLevel();

  AddItems(menu, {{" Liste ", 72, 2, 32, " Noms des élèves concernés."}});
  OpenSubmenu(menu, 67, 2);
  AddItems(menu, {{"Totalité", 1, 1, 8, " Noms de tous les élèves entrés."},
                  {"Sélection", 2, 1, 9, " Noms des élèves dans l'échantillon."}});
  menu.CloseLevel();
  menu.CloseLevel();
  menu.Reset();
}

// A secondary menu: one vertical level, codes equal to the display positions.
void BuildSecondaryMenu(Menu& menu, int left, int top, int help_row,
                        std::initializer_list<const char*> texts, int select_pos,
                        std::initializer_list<const char*> helps = {}) {
  menu.OpenLevel(left, top, help_row, Orientation::kVertical, kMenuFrame);
  int pos = 1;
  auto help = helps.begin();
  for (const char* text : texts) {
    const char* help_text = help != helps.end() ? *help++ : "";
    menu.AddItem(Cp(text), pos, select_pos, pos, Cp(help_text));
    ++pos;
  }
  menu.CloseLevel();
  menu.Reset();
}

// The number that opens the first line of IMP.DAT: leading blanks, then digits up to a
// blank or the end of the line. What follows the blank (a comment) is skipped.
std::optional<long> ParseNumberLine(std::string_view line) {
  auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  line = line.substr(0, line.find_first_of(" \t"));
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  long value = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (ec != std::errc() || end != line.data() + line.size() || line.empty()) return std::nullopt;
  return value;
}

}  // namespace

void SetColourTable(Ui& ui) {
  const std::uint8_t* set = ui.monochrome ? kMonochromeSet : kColourSet;
  for (int i = 1; i <= 10; ++i) ui.colours[static_cast<std::size_t>(i)] = set[i - 1];
}

void ShowStartUpScreen(App& app) {
  Ui& ui = app.ui;
  SetColourTable(ui);
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.Colour(1));
  ui.screen.Clear();
  for (int i = 0; i < 5; ++i) {
    std::string row(kBanner[i]);
    for (char& c : row) c = c == '#' ? static_cast<char>(219) : ' ';
    ui.screen.FastWrite(row, 9 + i, 24, ui.Colour(1));
  }
  ui.screen.FastWrite(Cp("Impression et graphiques des"), 15, 26, ui.Colour(2));
  ui.screen.FastWrite(Cp("résultats  des utilisateurs."), 16, 26, ui.Colour(2));
  ui.Delay(1000);
}

void ReadPrinterSettings(const std::string& path, PrinterState& printer) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Two lines are all that is read: a bounded read covers them (a longer set-up
    // line is cut at 255 bytes anyway).
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() >= sizeof buffer) break;
    }
  }
  close(fd);
  // A DOS text file ends at its first Ctrl-Z.
  if (const auto eof = text.find('\x1a'); eof != std::string::npos) text.resize(eof);

  auto take_line = [&text](std::size_t& pos) {
    const std::size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  std::size_t pos = 0;
  const auto number = ParseNumberLine(take_line(pos));
  // A first line that is not a number makes the file unusable: the defaults stay.
  if (!number) return;
  printer.eject_char = static_cast<std::uint8_t>(static_cast<unsigned long>(*number) & 0xFF);
  std::string setup = take_line(pos);
  if (setup.size() > 255) setup.resize(255);
  printer.setup = setup;
}

void BuildMenusAndState(App& app) {
  Ui& ui = app.ui;
  const MenuColours colours{ui.Colour(8), ui.Colour(8), ui.Colour(8),
                            ui.Colour(5), ui.Colour(6), ui.Colour(1)};

  app.menus.main = Menu({key::kF1}, colours);
  BuildMainMenu(app.menus.main);

  app.menus.series = Menu({}, colours);
  BuildSecondaryMenu(
      app.menus.series, 32, 9, kHelpRow,
      {"Série T", "Série A", "Série B", "Série C", "Série D", "Série E", "Série F", "Fiches"}, 0,
      {" Vitesse, compréhension, efficacité et efficacité pondérée.", " Vitesse et score.",
       " Vitesse.", " Vitesse et nombre d'erreurs.", " Pourcentage.", " Score et % auteur.",
       " Vitesse.", " Inscription et avancement de l'élève."});
  app.menus.measure = Menu({}, colours);
  BuildSecondaryMenu(
      app.menus.measure, 32, 9, kHelpRow,
      {"Série T : vitesse", "          eff.pond.", "Série A : vitesse", "          score",
       "Série B : vitesse", "Série C : vitesse", "          erreurs", "Série D : pourcentage",
       "Série E : score", "Série F : vitesse"},
      0);
  app.menus.sex = Menu({}, colours);
  BuildSecondaryMenu(app.menus.sex, 29, 7, 0, {"Masculin", "Féminin", "Indifférent"}, 1);
  app.menus.value_or_interval = Menu({}, colours);
  BuildSecondaryMenu(app.menus.value_or_interval, 29, 8, 0, {"Valeur simple", "Intervalle"}, 1);
  app.menus.criteria = Menu({}, colours);
  BuildSecondaryMenu(app.menus.criteria, 12, 2, 0,
                     {"Choix d'un individu", "Nom / Prénom", "Choix d'un échantillon", "Sexe",
                      "Année de naissance", "CSP", "Niveau scolaire"},
                     0);

  app.printer = PrinterState{};
  ReadPrinterSettings(app.paths.imp_dat, app.printer);

  app.automatic = AutomaticChoices{};
  FreeStudents(app.data);
  app.selection = Selection{};
  app.selection.sex_label = SexLabel(3);
  SetDefaultScales(app.scales);

  ui.frame = kMainWindowFrame;
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.Colour(1));
  ui.screen.Clear();
  BlankRow(ui, 1, 8);

  WindowLayout main_window;
  main_window.rect = {1, 2, 80, 24};
  main_window.window_attr = ui.Colour(1);
  main_window.frame_attr = ui.Colour(3);
  main_window.header_attr = ui.Colour(4);
  app.menus.main_window = OpenWindow(ui, main_window, OutOfMemoryMessage());
}

}  // namespace taviro
