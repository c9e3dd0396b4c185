#include "platform/terminal/key_sequences.hpp"

#include <curses.h>

namespace taviro {

namespace {

const KeySequence kSequences[] = {
    // Home and End: xterm normal and application mode, vt220 and Linux console, rxvt.
    {"\x1b[H", KEY_HOME},
    {"\x1bOH", KEY_HOME},
    {"\x1b[1~", KEY_HOME},
    {"\x1b[7~", KEY_HOME},
    {"\x1b[F", KEY_END},
    {"\x1bOF", KEY_END},
    {"\x1b[4~", KEY_END},
    {"\x1b[8~", KEY_END},
    // The arrows, normal and application mode.
    {"\x1b[A", KEY_UP},
    {"\x1bOA", KEY_UP},
    {"\x1b[B", KEY_DOWN},
    {"\x1bOB", KEY_DOWN},
    {"\x1b[C", KEY_RIGHT},
    {"\x1bOC", KEY_RIGHT},
    {"\x1b[D", KEY_LEFT},
    {"\x1bOD", KEY_LEFT},
    // Ins, Del, PgUp, PgDn: the same everywhere.
    {"\x1b[2~", KEY_IC},
    {"\x1b[3~", KEY_DC},
    {"\x1b[5~", KEY_PPAGE},
    {"\x1b[6~", KEY_NPAGE},
    // F1 to F4: xterm (SS3), rxvt and vt220 (CSI n ~), the Linux console (CSI [ letter).
    {"\x1bOP", KEY_F(1)},
    {"\x1bOQ", KEY_F(2)},
    {"\x1bOR", KEY_F(3)},
    {"\x1bOS", KEY_F(4)},
    {"\x1b[11~", KEY_F(1)},
    {"\x1b[12~", KEY_F(2)},
    {"\x1b[13~", KEY_F(3)},
    {"\x1b[14~", KEY_F(4)},
    {"\x1b[[A", KEY_F(1)},
    {"\x1b[[B", KEY_F(2)},
    {"\x1b[[C", KEY_F(3)},
    {"\x1b[[D", KEY_F(4)},
    {"\x1b[[E", KEY_F(5)},
    // F5 to F10.
    {"\x1b[15~", KEY_F(5)},
    {"\x1b[17~", KEY_F(6)},
    {"\x1b[18~", KEY_F(7)},
    {"\x1b[19~", KEY_F(8)},
    {"\x1b[20~", KEY_F(9)},
    {"\x1b[21~", KEY_F(10)},
};

}  // namespace

std::span<const KeySequence> CommonKeySequences() {
  return kSequences;
}

}  // namespace taviro
