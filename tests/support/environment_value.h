/*
 * Swaps one environment variable for a scope. The constructor records whether it was set and its
 * value, then sets or unsets it. The destructor puts the old value back, or unsets it when it had
 * none.
 */
#pragma once
// Sets or unsets (null) a variable of this process's environment for one scope.
#include <QByteArray>
#include <QtGlobal>

class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // Only the pointer is kept, so the name string must outlive the object.
    const char* name_;
    bool had_;
    QByteArray old_;
};
