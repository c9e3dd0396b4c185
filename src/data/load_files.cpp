/*
 * Fills the student list from one or more disks. LoadFiles asks before dropping an earlier list,
 * then prompts for a disk and calls LoadDisk until Esc is typed. LoadDisk takes the number
 * enrolled from the roster file and tries the numbered result files in turn through LoadStudent,
 * adding a roster name for each student accepted. The names are sorted once, after the last disk.
 * last_key carries an Esc typed during a pass back to LoadFiles, so that one key ends both loops.
 */
#include "data/load_files.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "codepage/cp850.hpp"
#include "data/result_file.hpp"
#include "dialogs/dialogs.hpp"
#include "platform/record_file.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/key_input.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

constexpr int kLastFileNumber = 40;

// The message window of the confirmation and the disk prompt (two rows), or of the
// "nobody enrolled" notice (one row).
WindowHandle OpenLoadingWindow(Ui& ui, int bottom) {
  return OpenMessageWindow(ui, {18, 11, 61, bottom});
}

// The frameless window the names of the accepted students scroll in.
WindowHandle OpenListArea(Ui& ui) {
  return OpenWindow(ui, DialogLayout(ui, {10, 9, 43, 21}, false), OutOfMemoryMessage());
}

// Surname, a blank, first name, each still padded to 15.
std::string RosterEntry(const std::string& name) {
  // The name must hold at least 15 characters, because substr throws when its start lies past the
  // end. A 30-character name gives an entry of 31.
  return name.substr(0, 15) + ' ' + name.substr(15, 15);
}

std::string ResultFileName(const std::string& prefix, int number) {
  // Room for two digits and the closing zero: number 7 gives "ELEV07.DAT", number 40 "ELEV40.DAT".
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return prefix + "ELEV" + digits + ".DAT";
}

}  // namespace

bool LoadStudent(StudentData& data, const std::string& path) {
  const auto bytes = ReadRecordFile(path, kResultFileRecords);
  if (!bytes) return false;
  auto student = DecodeResultFile(*bytes);
  if (!student) return false;
  data.students.push_back(std::move(*student));
  return true;
}

void SortRosterNames(std::vector<std::string>& names) {
  // Code by code as unsigned bytes: accented letters (128 and above) after all the
  // ASCII ones; a prefix comes first.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // Where char is signed, the byte 0x82 (é in CP850) would compare as -126 and come before "A";
    // the casts make it 130.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
}

void LoadDisk(const LoadContext& context, KeyCode& last_key) {
  Ui& ui = context.ui;
  StudentData& data = context.data;
  last_key = ' ';

  const auto roster = ReadRecordFile(context.data_prefix + "FICGEST.DAT", kRosterRecords);
  const std::optional<int> enrolled = roster ? DecodeRoster(*roster) : std::nullopt;
  if (!enrolled) {
    WriteStatus(ui, Cp(" Fichier inutilisable ou absent."));
    ui.Delay(1000);
  } else if (*enrolled <= 0) {
    const WindowHandle window = OpenLoadingWindow(ui, 13);
    ui.screen.WindowWrite(Cp("  Aucun inscrit sur cette disquette...  "), 1, 2, ui.Colour(9));
    ui.Delay(1000);
    CloseWindow(ui, window);
  } else {
    WriteStatus(ui, Cp(" <ESC> pour terminer la saisie."));
    int accepted = 0;
    int i = 1;
    // Numbers may have gaps: with 3 enrolled and file 02 refused, files 01, 03 and 04 are accepted
    // and the loop ends there. Without the limit on i, a disk with fewer good files than enrolled
    // would keep it running.
    do {
      if (LoadStudent(data, ResultFileName(context.data_prefix, i))) {
        ++accepted;
        // The heading appears with the first student of the whole list, so a second disk adds
        // names under it without writing it again.
        if (data.count() == 1) {
          ui.screen.FastWrite(Cp(" Liste des élèves entrés "), 7, 9, ui.Colour(9));
        }
        data.roster_names.push_back(RosterEntry(data.students.back().name));
        ui.screen.WriteLine(data.roster_names.back());
      }
      ++i;
      if (ui.KeyPressed()) last_key = KeyCharacter(ui.ReadKeyCode());
    } while (accepted != *enrolled && last_key != key::kEsc && i <= kLastFileNumber);
  }
  WriteStatus(ui, Cp(" <ESC> pour terminer la saisie."));
}

bool LoadFiles(const LoadContext& context) {
  Ui& ui = context.ui;
  StudentData& data = context.data;

  if (data.count() != 0) {
    if (!Ask(ui, {{18, 11, 61, 14},
                  2,
                  " La saisie précédente va être détruite.",
                  "       Confirmation :   Oui  Non       "})) {
      return false;
    }
    FreeStudents(data);
  }

  const WindowHandle list_area = OpenListArea(ui);
  WriteStatus(ui, "");

  KeyCode last_key = ' ';
  while (last_key != key::kEsc) {
    const WindowHandle prompt = OpenLoadingWindow(ui, 14);
    ui.screen.WindowWrite(Cp("Mettez une disquette dans le lecteur <A>"), 1, 2, ui.Colour(9));
    ui.screen.WindowWrite(Cp("Appuyez sur une touche pour continuer..."), 2, 2, ui.Colour(9));
    last_key = KeyWait(ui);
    CloseWindow(ui, prompt);
    if (last_key != key::kEsc) {
      WriteStatus(ui, Cp(" Recherche du fichier de données..."));
      LoadDisk(context, last_key);
    }
  }
  WriteStatus(ui, "");

  // Only the names are sorted; data.students stays in loading order, so a position in one table
  // does not give the same student in the other.
  if (data.count() != 0) SortRosterNames(data.roster_names);

  CloseWindow(ui, list_area);
  ui.screen.Clear();
  return true;
}

}  // namespace taviro
