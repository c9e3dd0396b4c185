#include "textui/menu.hpp"

#include "textui/ui.hpp"

namespace taviro {

// Stub: replaced by the menu engine.
Menu::Menu(std::vector<KeyCode> select_keys, MenuColours colours)
    : select_keys_(std::move(select_keys)), colours_(colours) {}
void Menu::OpenLevel(int, int, int, Orientation, std::optional<FrameSet>, std::string) {}
void Menu::AddItem(std::string, int, int, int, std::string) {}
void Menu::CloseLevel() {}
void Menu::Reset() {}
MenuResult Menu::Choose(Ui& ui) { return {0, ui.ReadKeyCode()}; }
void Menu::Erase(Ui&, bool) {}
void Menu::CloseInnermost(Ui&) {}
void Menu::MoveBox(int, int) {}
int Menu::CurrentPosition() const { return 1; }
Rect Menu::LevelBox(int) const { return {}; }

}  // namespace taviro
