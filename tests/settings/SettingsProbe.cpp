// A stand-in for the program's use of its settings, run as a child process by the tests.
// Arguments come in threes, "B|I|S name value": each creates that settings variable (default
// false, 0 or the empty text), prints "name=<loaded value>" and assigns the new value. The
// variables are destroyed, and so saved, in the order they were created.
#include "RegistryVariables.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::unique_ptr<TRegistryVariable>> variables;
    for (int i = 1; i + 2 < argc; i += 3) {
        const std::string kind = argv[i];
        const std::string name = argv[i + 1];
        const std::string value = argv[i + 2];
        std::string loaded;
        if (kind == "B") {
            auto variable = std::make_unique<TRegistryBoolean>(name, false);
            loaded = std::to_string(int(variable->Value));
            variable->Value = value == "1";
            variables.push_back(std::move(variable));
        } else if (kind == "I") {
            auto variable = std::make_unique<TRegistryInteger>(name, 0);
            loaded = std::to_string(variable->Value);
            variable->Value = std::stoi(value);
            variables.push_back(std::move(variable));
        } else {
            auto variable = std::make_unique<TRegistryString>(name, "");
            loaded = variable->Value;
            variable->Value = value;
            variables.push_back(std::move(variable));
        }
        std::printf("%s=%s\n", name.c_str(), loaded.c_str());
    }
    std::fflush(stdout);
    for (auto& variable : variables)
        variable.reset();
    return 0;
}
