#pragma once
// The process's own surroundings on Windows: environment variables, the standard output
// and error handles, the running executable's path.
#include <filesystem>
#include <optional>
#include <string_view>

#include "process/env_var.h"

namespace pickwise {

// One environment variable, told apart from an absent one even when empty.
EnvVar read_env(std::string_view name);

// Whether an environment variable is set, an empty value included.
bool env_present(std::string_view name);

// The running executable's full path; nothing when the system does not give it.
std::optional<std::filesystem::path> running_executable_path();

// Writes bytes to the process's standard output or error handle, when it has one.
void write_std_output(std::string_view text);
void write_std_error(std::string_view text);

}  // namespace pickwise
