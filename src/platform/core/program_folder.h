#pragma once
// Where the running program lives: the folder that holds its executable. The game's data is
// looked up from here, so an installed or moved program finds its own data and never the
// folder it was built in.
#include <filesystem>

namespace nq {

// The program's folder, as the platform last said (set_program_folder), else as the system
// names the running executable; empty when neither knows.
std::filesystem::path program_folder();

// The windowing backend's own answer (it knows the platform's conventions); empty forgets it.
void set_program_folder(std::filesystem::path folder);

}  // namespace nq
