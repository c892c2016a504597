#pragma once
// The process-wide registry of parameter namespaces. Scenes set their current
// namespace once and read with the one-argument getters; the script loader is
// the only writer. Looking up a namespace by name finds it or creates it empty,
// so a get never fails for lack of a namespace, only for lack of the parameter.

#include <map>
#include <string>

#include "script/ParamNamespace.h"

namespace democore {

class ParamManager {
public:
    // Stores the name with A-Z lowercased ("Bauhaus" reads namespace bauhaus).
    void setCurrentNamespace(const std::string& name);
    const std::string& getCurrentNamespace() const { return m_current; }

    // Getters on the current namespace.
    float getFloat(const std::string& name);
    int getInt(const std::string& name);
    bool getBool(const std::string& name);
    unsigned int getBlendmode(const std::string& name);
    Vector3 getVector3(const std::string& name);
    Color3 getColor3(const std::string& name);
    Color4 getColor4(const std::string& name);
    Range getRange(const std::string& name);
    std::string getString(const std::string& name);

    // Getters on a namespace named exactly as given (no lowercasing).
    float getFloat(const std::string& space, const std::string& name);
    int getInt(const std::string& space, const std::string& name);
    bool getBool(const std::string& space, const std::string& name);
    unsigned int getBlendmode(const std::string& space, const std::string& name);
    Vector3 getVector3(const std::string& space, const std::string& name);
    Color3 getColor3(const std::string& space, const std::string& name);
    Color4 getColor4(const std::string& space, const std::string& name);
    Range getRange(const std::string& space, const std::string& name);
    std::string getString(const std::string& space, const std::string& name);

    void addFloat(const std::string& space, const std::string& name, float value);
    void addInt(const std::string& space, const std::string& name, int value);
    void addBool(const std::string& space, const std::string& name, bool value);
    void addBlendmode(const std::string& space, const std::string& name, unsigned int value);
    void addVector3(const std::string& space, const std::string& name, const Vector3& value);
    void addColor3(const std::string& space, const std::string& name, const Color3& value);
    void addColor4(const std::string& space, const std::string& name, const Color4& value);
    void addRange(const std::string& space, const std::string& name, const Range& value);
    void addString(const std::string& space, const std::string& name, const std::string& value);

    // Empties every namespace; the namespaces and the current name remain.
    void clearParameters();

    // Find-or-create by exact name.
    ParamNamespace& getNamespace(const std::string& space);
    // All namespaces in name order (the script writer walks them).
    const std::map<std::string, ParamNamespace>& getNamespaces() const { return m_namespaces; }

private:
    std::map<std::string, ParamNamespace> m_namespaces;
    std::string m_current;
};

// The single ParamManager, created empty on first use.
ParamManager& getParamManager();

}  // namespace democore
