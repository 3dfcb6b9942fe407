#pragma once
// The controller's state fields a script can read by name, as text.
#include <string>
#include <vector>

class mainScript;

namespace automation {

struct Field {
  const char* name;
  std::string (*read)(const mainScript& game);
};

const std::vector<Field>& fields();
const Field* findField(const std::string& name);

}  // namespace automation
