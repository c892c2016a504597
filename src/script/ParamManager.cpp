// ParamManager: the registry of parameter namespaces and the current one.

#include "script/ParamManager.h"
#include "base/ProcessWide.h"

#include "base/FileUtils.h"

namespace democore {

// Callers that come through here share one registry, so the parameters and the current namespace
// name are global state.
ParamManager& getParamManager()
{
    return processWide<ParamManager>();
}

// Only the name is stored; no namespace is created or checked until a one-argument getter looks it
// up. The script loader lowercases its namespace names too, which is why the two meet.
void ParamManager::setCurrentNamespace(const std::string& name)
{
    m_current = toLowerAscii(name);
}

// A std::map never moves its elements and no method here erases one, so the returned reference
// stays valid while other namespaces are added.
ParamNamespace& ParamManager::getNamespace(const std::string& space)
{
    return m_namespaces[space];
}

// The map entries stay in place, so a reference taken from getNamespace() survives a reload; until
// the script is read again its getters return their fallbacks.
void ParamManager::clearParameters()
{
    for (auto& entry : m_namespaces) {
        entry.second.clearParameters();
    }
}

// The one-argument getters forward m_current to their two-argument twins. Before the first
// setCurrentNamespace() that name is empty, and the read goes to the namespace with the empty
// name.
float ParamManager::getFloat(const std::string& name)
{
    return getFloat(m_current, name);
}
int ParamManager::getInt(const std::string& name)
{
    return getInt(m_current, name);
}
bool ParamManager::getBool(const std::string& name)
{
    return getBool(m_current, name);
}
unsigned int ParamManager::getBlendmode(const std::string& name)
{
    return getBlendmode(m_current, name);
}
Vector3 ParamManager::getVector3(const std::string& name)
{
    return getVector3(m_current, name);
}
Color3 ParamManager::getColor3(const std::string& name)
{
    return getColor3(m_current, name);
}
Color4 ParamManager::getColor4(const std::string& name)
{
    return getColor4(m_current, name);
}
Range ParamManager::getRange(const std::string& name)
{
    return getRange(m_current, name);
}
std::string ParamManager::getString(const std::string& name)
{
    return getString(m_current, name);
}

// A misspelt or differently cased space is not an error here: asking for "Bauhaus" when the loader
// filled "bauhaus" creates a second, empty namespace, and the get logs a miss and returns the
// fallback.
float ParamManager::getFloat(const std::string& space, const std::string& name)
{
    return getNamespace(space).getFloat(name);
}
int ParamManager::getInt(const std::string& space, const std::string& name)
{
    return getNamespace(space).getInt(name);
}
bool ParamManager::getBool(const std::string& space, const std::string& name)
{
    return getNamespace(space).getBool(name);
}
unsigned int ParamManager::getBlendmode(const std::string& space, const std::string& name)
{
    return getNamespace(space).getBlendmode(name);
}
Vector3 ParamManager::getVector3(const std::string& space, const std::string& name)
{
    return getNamespace(space).getVector3(name);
}
Color3 ParamManager::getColor3(const std::string& space, const std::string& name)
{
    return getNamespace(space).getColor3(name);
}
Color4 ParamManager::getColor4(const std::string& space, const std::string& name)
{
    return getNamespace(space).getColor4(name);
}
Range ParamManager::getRange(const std::string& space, const std::string& name)
{
    return getNamespace(space).getRange(name);
}
std::string ParamManager::getString(const std::string& space, const std::string& name)
{
    return getNamespace(space).getString(name);
}

// The adders inherit the first-value-wins rule of ParamNamespace, so changing a loaded value takes
// a clearParameters() before the new add.
void ParamManager::addFloat(const std::string& space, const std::string& name, float value)
{
    getNamespace(space).addFloat(name, value);
}
void ParamManager::addInt(const std::string& space, const std::string& name, int value)
{
    getNamespace(space).addInt(name, value);
}
void ParamManager::addBool(const std::string& space, const std::string& name, bool value)
{
    getNamespace(space).addBool(name, value);
}
void ParamManager::addBlendmode(const std::string& space, const std::string& name, unsigned int value)
{
    getNamespace(space).addBlendmode(name, value);
}
void ParamManager::addVector3(const std::string& space, const std::string& name, const Vector3& value)
{
    getNamespace(space).addVector3(name, value);
}
void ParamManager::addColor3(const std::string& space, const std::string& name, const Color3& value)
{
    getNamespace(space).addColor3(name, value);
}
void ParamManager::addColor4(const std::string& space, const std::string& name, const Color4& value)
{
    getNamespace(space).addColor4(name, value);
}
void ParamManager::addRange(const std::string& space, const std::string& name, const Range& value)
{
    getNamespace(space).addRange(name, value);
}
void ParamManager::addString(const std::string& space, const std::string& name, const std::string& value)
{
    getNamespace(space).addString(name, value);
}

}  // namespace democore
