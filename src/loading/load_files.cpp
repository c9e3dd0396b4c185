#include "loading/load_files.hpp"

#include <algorithm>
#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/key_input.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

// The message window of the confirmation and the disk prompt (two rows), or of the
// "nobody enrolled" notice (one row).
WindowHandle OpenLoadingWindow(Ui& ui, int bottom) {
  return OpenMessageWindow(ui, {18, 11, 61, bottom});
}

// The frameless window the names of the accepted students scroll in.
WindowHandle OpenListArea(Ui& ui) {
  return OpenWindow(ui, DialogLayout(ui, {10, 9, 43, 21}, false), OutOfMemoryMessage());
}

constexpr std::string_view kDiskPromptLines[] = {
    "Une touche ou un clic : lire la disquette qui est dans le lecteur.",
    "Échap : terminer la saisie.",
};
constexpr HelpPage kDiskPromptHelp{" Aide : entrée des fichiers ", kDiskPromptLines};

// Where the name of the disk being read stands while it loads.
constexpr int kDiskNameRow = 23;

constexpr int kDiskNameCol = 9;
constexpr std::size_t kDiskNameWidth = 70;

void ShowDiskName(Ui& ui, const Disk& disk) {
  ui.screen.FastWrite(std::string(kDiskNameWidth, ' '), kDiskNameRow, kDiskNameCol,
                      ui.Attr(Colour::kText));
  const std::string text = Cp(" Disque : " + disk.name() + " ");
  ui.screen.FastWrite(text.substr(0, kDiskNameWidth), kDiskNameRow, kDiskNameCol,
                      ui.Attr(Colour::kMessage));
}

// The files of a disk that were already read in this loading, for one second.
void ShowAlreadyLoaded(Ui& ui, int count) {
  WriteStatus(ui, count == 1 ? Cp(" 1 fichier déjà lu, ignoré.")
                             : " " + std::to_string(count) + Cp(" fichiers déjà lus, ignorés."));
  ui.Delay(1000);
}

// A named disk that cannot be read, and why, for one second.
void ShowRefusedDisk(Ui& ui, const Disk& disk, const std::string& reason) {
  WriteStatus(ui, Cp(" Disque " + disk.name() + " : " + reason + "."));
  ui.Delay(1000);
}

// While a named disk is read through a slow drive: the screen follows, and the keys
// typed are read; Esc gives the read up.
ReadWatch EscWatch(Ui& ui, KeyCode& last_key) {
  return [&ui, &last_key] {
    ui.PresentIfDue();
    while (last_key != key::kEsc && ui.KeyPressed()) last_key = KeyCharacter(ui.ReadKeyCode());
    return last_key != key::kEsc;
  };
}

// What the pass does on the screen, for the disk in the drive and the named disks alike:
// the roster's notices, the names as they are accepted, the keys typed.
DiskPassHooks ScreenHooks(const LoadContext& context, KeyCode& last_key) {
  Ui& ui = context.ui;
  StudentData& data = context.data;
  DiskPassHooks hooks;
  hooks.roster_read = [&ui](RosterOutcome roster) {
    if (roster == RosterOutcome::kUnusable) {
      WriteStatus(ui, Cp(" Fichier inutilisable ou absent."));
      ui.Delay(1000);
    } else if (roster == RosterOutcome::kNobodyEnrolled) {
      const WindowHandle window = OpenLoadingWindow(ui, 13);
      ui.screen.WindowWrite(Cp("  Aucun inscrit sur cette disquette...  "), 1, 2,
                            ui.Attr(Colour::kMessage));
      ui.Delay(1000);
      CloseWindow(ui, window);
    } else {
      WriteStatus(ui, Cp(" <ESC> pour terminer la saisie."));
      ui.Present();
    }
  };
  hooks.file_read = [&ui, &data, &last_key](FileOutcome outcome) {
    if (outcome == FileOutcome::kAccepted) {
      if (data.count() == 1) {
        ui.screen.FastWrite(Cp(" Liste des élèves entrés "), 7, 9, ui.Attr(Colour::kMessage));
      }
      ui.screen.WriteLine(data.roster_names.back());
      ui.PresentIfDue();
    }
    if (ui.KeyPressed()) last_key = KeyCharacter(ui.ReadKeyCode());
    return last_key != key::kEsc;
  };
  return hooks;
}

// What a pass leaves on row 25 after its notices.
void EndPass(Ui& ui, const DiskTally& tally) {
  if (const int already_loaded = tally.Count(FileOutcome::kAlreadyLoaded); already_loaded > 0) {
    ShowAlreadyLoaded(ui, already_loaded);
  }
  WriteStatus(ui, Cp(" <ESC> pour terminer la saisie."));
}

// One named disk, opened afresh: the reasons it cannot be read are said in words.
void LoadNamedDisk(const LoadContext& context, Disk& disk, LoadedFiles& loaded, KeyCode& last_key,
                   LoadingTally& summary) {
  Ui& ui = context.ui;
  last_key = ' ';
  ShowDiskName(ui, disk);
  WriteStatus(ui, Cp(" Recherche du fichier de données..."));
  ui.Present();  // the disk's name as soon as its loading starts
  const ReadWatch watch = EscWatch(ui, last_key);
  if (const auto reason = disk.Open(watch)) {
    ShowRefusedDisk(ui, disk, *reason);
    return;
  }
  DiskPassHooks hooks = ScreenHooks(context, last_key);
  hooks.watch = watch;
  const auto on_screen = hooks.roster_read;
  hooks.roster_read = [&on_screen](RosterOutcome roster) {
    if (roster != RosterOutcome::kUnusable) on_screen(roster);
  };
  const DiskTally tally = PassOverDisk(context.data, disk, loaded, hooks);
  // A disk whose roster cannot be used is refused: it counts among no disks read.
  if (tally.roster == RosterOutcome::kUnusable) {
    ShowRefusedDisk(ui, disk, RosterRefusalWords(disk, tally, watch));
  } else {
    if (tally.failure) ShowRefusedDisk(ui, disk, *tally.failure);
    summary.Add(disk, tally);
  }
  disk.Close();
  EndPass(ui, tally);
}

// After the named disks: what they gave, for one second, as much of it as row 25 holds.
void ShowLoadingSummary(Ui& ui, const LoadingTally& summary, int students) {
  std::string text;
  for (const SummaryLength length :
       {SummaryLength::kWhole, SummaryLength::kWithoutReasons, SummaryLength::kShortest}) {
    text = Cp(" " + LoadingSummary(summary, students, length) + ".");
    if (text.size() <= static_cast<std::size_t>(kScreenCols)) break;
  }
  WriteStatus(ui, text);
  ui.Delay(1000);
}

// The disk in the drive, one after the other, until Esc at the prompt.
void LoadPromptedDisks(const LoadContext& context) {
  Ui& ui = context.ui;
  LoadedFiles loaded;
  KeyCode last_key = ' ';
  while (last_key != key::kEsc) {
    const WindowHandle prompt = OpenLoadingWindow(ui, 14);
    ui.screen.WindowWrite(Cp("Mettez une disquette dans le lecteur <A>"), 1, 2,
                          ui.Attr(Colour::kMessage));
    ui.screen.WindowWrite(Cp("Appuyez sur une touche pour continuer..."), 2, 2,
                          ui.Attr(Colour::kMessage));
    {
      const HelpScope help(ui, kDiskPromptHelp);
      last_key = KeyWait(ui);
    }
    CloseWindow(ui, prompt);
    if (last_key != key::kEsc) {
      WriteStatus(ui, Cp(" Recherche du fichier de données..."));
      FolderDisk drive(context.data_prefix, context.data_prefix);
      drive.Open();  // an unreadable folder reads as a disk without its files
      LoadDisk(context, drive, loaded, last_key);
    }
  }
}

// The named disks in order, with no prompt, then what they gave; Esc stops the loading.
void LoadNamedDisks(const LoadContext& context) {
  LoadedFiles loaded;
  KeyCode last_key = ' ';
  LoadingTally summary;
  for (const std::unique_ptr<Disk>& disk : context.disks) {
    LoadNamedDisk(context, *disk, loaded, last_key, summary);
    if (last_key == key::kEsc) break;
  }
  // What the start-up's look at a disk left open is let go: the next loading opens
  // every disk afresh.
  for (const std::unique_ptr<Disk>& disk : context.disks) disk->Close();
  ShowLoadingSummary(context.ui, summary, static_cast<int>(context.data.count()));
}

}  // namespace

void SortRosterNames(std::vector<std::string>& names) {
  // Code by code as unsigned bytes: accented letters (128 and above) after all the
  // ASCII ones; a prefix comes first.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
}

void LoadDisk(const LoadContext& context, Disk& disk, LoadedFiles& loaded, KeyCode& last_key) {
  last_key = ' ';
  EndPass(context.ui, PassOverDisk(context.data, disk, loaded, ScreenHooks(context, last_key)));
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

  if (context.disks.empty()) {
    LoadPromptedDisks(context);
  } else {
    LoadNamedDisks(context);
  }
  WriteStatus(ui, "");

  if (data.count() != 0) SortRosterNames(data.roster_names);

  CloseWindow(ui, list_area);
  ui.screen.Clear();
  return true;
}

}  // namespace taviro
