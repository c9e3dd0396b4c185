/*
 * Answers questions about students with fixed values whatever the arguments, except that
 * DisplayName returns the name it is given and FreeStudents resets the whole StudentData.
 */
#include "data/student.hpp"

namespace taviro {

// Stub: replaced by the student model.
int SeriesIndex(Series) { return 0; }
char SeriesLetter(Series) { return '?'; }
std::size_t Student::Sessions(Series) const { return 0; }
int SessionCount(int, int, int, int) { return 0; }
int TestsDone(const Student&) { return 0; }
std::string DisplayName(const std::string& name) { return name; }
std::uint16_t WeightedEfficiency(std::uint16_t, std::uint8_t) { return 0; }
void FreeStudents(StudentData& data) { data = {}; }

}  // namespace taviro
