#pragma once

#include <cstdint>
#include <string>

namespace yvo {
namespace platform {

// What the machine is, for the log and for reports.

// The system's name, release and machine, and the distribution's name when it gives one,
// e.g. "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))". Empty when the
// system cannot be asked.
std::string osVersionText();

// The first processor's clock in MHz; false when the system does not say.
bool processorSpeedMhz(uint32_t& megahertz);

// Physical memory in kilobytes: the total and what programs can still take.
bool memoryStatusKb(uint64_t& totalKb, uint64_t& availableKb);

// The readers of the system's text files that the calls above use, for tests.
// "cpu MHz : 2995.200" lines of /proc/cpuinfo; the first one counts, rounded to the nearest.
bool parseCpuMhz(const std::string& cpuinfo, uint32_t& megahertz);
// "MemTotal:" and "MemAvailable:" of /proc/meminfo, in kB.
bool parseMemInfo(const std::string& meminfo, uint64_t& totalKb, uint64_t& availableKb);
// PRETTY_NAME of /etc/os-release, without its quotes; empty when missing.
std::string parseOsReleaseName(const std::string& osRelease);

}  // namespace platform
}  // namespace yvo
