#pragma once

// The program's version: the number an installation reports, the update check compares and
// the version file of the installation records ("2.0.0.0" form: major, minor, release, build).
namespace Version {

constexpr int kMajor = 2;
constexpr int kMinor = 0;
constexpr int kRelease = 0;
constexpr int kBuild = 0;

} // namespace Version
