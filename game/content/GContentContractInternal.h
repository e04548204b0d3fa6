#pragma once

#include <cstdint>
#include <vector>

#include "game/content/GContentContract.h"

namespace plimova {
namespace content {

// Shared by the contract's source files only: each adds the rows of its subject, and
// contractRows() puts them together in a fixed order.

struct ScenePathRow {
  const char* file;
  const char* path;
};
struct SceneStateRow {
  const char* file;
  const char* path;
  const char* state;
};
// A node the code binds only when it is of the kind it needs.
struct SceneKindRow {
  const char* file;
  const char* path;
  const char* kind;
};

inline constexpr const char* kResourceConfigsPath = kObjectConfigurationFiles[0];
inline constexpr const char* kLocationConfigsPath = kObjectConfigurationFiles[1];
inline constexpr const char* kStaffConfigsPath = kObjectConfigurationFiles[2];
inline constexpr const char* kClientConfigsPath = kObjectConfigurationFiles[3];

// Texts made up for rows; each lives as long as the table.
// name + suffix
const char* suffixed(const char* name, const char* suffix);
// "child:state" for a state row of a template's child
const char* childState(const char* child, const char* state);
// prefix + n + suffix
const char* numbered(const char* prefix, int32_t n, const char* suffix = "");

void addLevelRows(std::vector<ContractRow>& rows);
void addShellRows(std::vector<ContractRow>& rows);
void addPlayRows(std::vector<ContractRow>& rows);
void addResultRows(std::vector<ContractRow>& rows);
void addLevelShopRows(std::vector<ContractRow>& rows);
void addShopRows(std::vector<ContractRow>& rows);
void addMachineRows(std::vector<ContractRow>& rows);
void addSandwichRows(std::vector<ContractRow>& rows);
void addLaterSettingRows(std::vector<ContractRow>& rows);

}  // namespace content
}  // namespace plimova
