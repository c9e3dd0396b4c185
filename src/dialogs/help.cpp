/*
 * Holds the help texts in UTF-8 and shows a page of them over the current screen. The shared pages
 * are constants handed out by reference, while MakeMenuItemHelp composes a page for one main menu
 * item in storage the caller owns. ShowHelp takes either kind, adds the closing and text-copying
 * lines, draws the box and waits, then restores the screen state it saved on entry.
 */
#include "dialogs/help.hpp"

#include <algorithm>

#include "codepage/cp850.hpp"
#include "codepage/letter_case.hpp"
#include "codepage/message_words.hpp"
#include "dialogs/colours.hpp"
#include "textui/screen.hpp"

namespace taviro {

namespace {

constexpr std::string_view kClosing = "Échap ou F1 : fermer cette aide.";
constexpr std::string_view kSelection =
    "Copier du texte : Maj + glisser la souris (dans la plupart des terminaux).";

constexpr std::string_view kMenuLines[] = {
    "Flèches haut et bas : changer d'article.",
    "Entrée : choisir l'article courant.",
    "Un clic sur un article le choisit.",
    "Échap : revenir.",
};
constexpr std::string_view kMarkMenuLines[] = {
    "Flèches haut et bas : changer d'article.",
    "Entrée ou un clic : passer l'article de NON à OUI ou de OUI à NON.",
    "Échap : garder ces choix et revenir.",
};
constexpr std::string_view kNameListLines[] = {
    "Flèches, Pg.Préc, Pg.Suiv, Début, Fin, la molette : parcourir la liste.",
    "Des lettres : aller au premier nom qui commence ainsi.",
    "Un clic : rendre un nom courant ; un second clic ou Entrée : le choisir.",
    "Échap : fermer la liste.",
};
constexpr std::string_view kNumberLines[] = {
    "Des chiffres : la nouvelle valeur (le premier remplace l'ancienne).",
    "Retour arrière, Suppr, flèches gauche et droite : corriger.",
    "Entrée : valider ; une valeur hors des bornes est refusée (bip).",
    "Échap : abandonner sans rien changer.",
};
constexpr std::string_view kUpperBoundLines[] = {
    "Des chiffres : la nouvelle valeur (le premier remplace l'ancienne).",
    "Retour arrière, Suppr, flèches gauche et droite : corriger.",
    "Entrée : valider ; une valeur hors des bornes est refusée (bip).",
    "La borne inférieure est prise : il faut donner la borne supérieure.",
};
constexpr std::string_view kOuiNonLines[] = {
    "Flèches gauche et droite : passer de Oui à Non ; Entrée : valider.",
    "O : répondre Oui ; N ou Échap : répondre Non.",
    "Un clic sur Oui ou Non donne cette réponse.",
};
constexpr std::string_view kPagerLines[] = {
    "Entrée : imprime la page et la garde à l'écran.",
    "Une autre touche, ou un clic : continue.",
};

constexpr HelpPage kMenuHelp{" Aide : menu ", kMenuLines};
constexpr HelpPage kMarkMenuHelp{" Aide : choix du traitement automatique ", kMarkMenuLines};
constexpr HelpPage kNameListHelp{" Aide : liste des noms ", kNameListLines};
constexpr HelpPage kNumberHelp{" Aide : saisie d'un nombre ", kNumberLines};
constexpr HelpPage kUpperBoundHelp{" Aide : saisie d'un nombre ", kUpperBoundLines};
constexpr HelpPage kOuiNonHelp{" Aide : question ", kOuiNonLines};
constexpr HelpPage kPagerHelp{" Aide : page affichée ", kPagerLines};

constexpr std::string_view kMainMenuLines[] = {
    "Flèches : changer d'article ou de menu.",
    "Entrée ou la lettre en couleur : choisir l'article.",
    "Un clic sur la barre ouvre un menu ; un clic sur un article le choisit.",
    "Échap ou un clic ailleurs : fermer le sous-menu ; sur la barre, quitter.",
};

}  // namespace

void ShowHelp(Ui& ui, const HelpPage& page) {
  Screen& screen = ui.screen;
  // Cells, window, attribute and cursor row are all saved before the first drawing, since the
  // caller goes on using the screen as it left it.
  const ScreenCells saved = screen.cells();
  const Rect saved_window = screen.window();
  const std::uint8_t saved_attr = screen.text_attr();
  const int saved_cursor = screen.cursor_row();

  std::vector<std::string> lines;
  // Converted before measuring: in CP850 size() counts screen cells, whereas in UTF-8 an accented
  // letter would count twice and widen the box.
  for (const std::string_view line : page.lines) lines.push_back(Cp(line));
  lines.emplace_back();
  lines.push_back(Cp(kClosing));
  lines.push_back(Cp(kSelection));
  // The 4 extra columns are the two sides of the frame and a blank inside each; the text is
  // written from box.left + 2 to match. kSelection alone, with its 74 characters, makes the box at
  // least 78 wide.
  std::size_t width = Cp(page.title).size() + 4;
  for (const std::string& line : lines) width = std::max(width, line.size() + 4);
  width = std::min<std::size_t>(width, kScreenCols);
  const int height = std::min(static_cast<int>(lines.size()) + 2, kScreenRows);
  // Centres the box on columns counted from 1: a width of 78 on 80 columns gives left 2 and right
  // 79. The menu page has 7 lines in all, so its height is 9 and on 25 rows it covers rows 9 to
  // 17.
  const int left = 1 + (kScreenCols - static_cast<int>(width)) / 2;
  const int top = 1 + (kScreenRows - height) / 2;
  const Rect box{left, top, left + static_cast<int>(width) - 1, top + height - 1};
  const std::uint8_t attr = ui.Attr(Colour::kMessage);
  // FastWrite covers only the cells of its text, so the box is blanked first; otherwise the old
  // screen would show beside the shorter lines.
  for (int row = box.top; row <= box.bottom; ++row) {
    screen.FastWrite(std::string(width, ' '), row, box.left, attr);
  }
  screen.DrawFrame(box, kMenuFrame, attr, Cp(page.title), attr);
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) + 1 < height - 1; ++i) {
    screen.FastWrite(lines[i], box.top + 1 + static_cast<int>(i), box.left + 2, attr);
  }
  // Over a pick list too, Ctrl-Z suspends here.
  const CtrlZKeyScope ctrl_z(ui, false);
  for (;;) {
    ui.Present();
    // The mouse is the terminal's here: its text can be selected and copied.
    ui.terminal.WantMouse(false);
    const KeyCode k = ui.terminal.ReadKey();
    if (k == key::kEsc || k == key::kF1) break;
  }
  // Only the screen's contents are put back here; there is no further Present, so the old picture
  // reaches the terminal when the caller next presents it.
  screen.cells() = saved;
  screen.SetWindow(saved_window);
  screen.set_text_attr(saved_attr);
  screen.set_cursor_row(saved_cursor);
}

const HelpPage& MenuHelp() {
  return kMenuHelp;
}
const HelpPage& MarkMenuHelp() {
  return kMarkMenuHelp;
}
const HelpPage& NameListHelp() {
  return kNameListHelp;
}
const HelpPage& NumberHelp() {
  return kNumberHelp;
}
const HelpPage& UpperBoundHelp() {
  return kUpperBoundHelp;
}
const HelpPage& OuiNonHelp() {
  return kOuiNonHelp;
}
const HelpPage& PagerHelp() {
  return kPagerHelp;
}

void MakeMenuItemHelp(MenuItemHelp& out, std::string_view text, std::string_view help) {
  // The heading is kept in `out` because the first line is a view of it. Changing it later, or
  // copying the structure, would leave that view tied to the old string.
  out.heading = Quoted(Trimmed(text));
  // Lets the same structure be filled again for another item without keeping the former lines.
  out.lines.clear();
  out.lines.push_back(out.heading);
  while (!help.empty() && help.front() == ' ') help.remove_prefix(1);
  if (!help.empty()) out.lines.push_back(help);
  out.lines.emplace_back();
  for (const std::string_view line : kMainMenuLines) out.lines.push_back(line);
  // Set last: the page refers to the vector's elements, and a push_back after this could move
  // them.
  out.page = {" Aide : menu principal ", out.lines};
}

}  // namespace taviro
