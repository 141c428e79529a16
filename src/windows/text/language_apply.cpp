/*
 * Applies each binding to the control it names inside its target window, setting a caption, a
 * tooltip or a brush colour. Names of controls that are not found are collected, so that one error
 * box at the end lists them all.
 */
#include "windows/text/language_apply.h"

#include "platform/error_box.h"
#include "widgets/shape.h"

#include <QGroupBox>
#include <QStringList>
#include <QVariant>

namespace {
QWidget* Target(const LanguageWindows& windows, LanguageWindow window)
{
    switch (window) {
    case LanguageWindow::Main:
        return windows.main;
    case LanguageWindow::WebAccess:
        return windows.webAccess;
    case LanguageWindow::GhostSettings:
        return windows.ghostSettings;
    }
    // Reached only for a value outside the enum; a null result, like a window pointer left null,
    // makes the binding be skipped without a report.
    return nullptr;
}

void SetCaption(QWidget* control, const QString& text)
{
    // Group boxes take the title; other widgets take the text property when their class declares
    // one, and otherwise a title property is set.
    if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else if (control->metaObject()->indexOfProperty("text") >= 0)
        control->setProperty("text", text);
    else
        control->setProperty("title", text);
}
}  // namespace

QString CaptionOf(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    // Widgets without a text property give an empty string.
    return control->property("text").toString();
}

void ApplyLanguageBindings(const std::vector<LanguageBinding>& bindings, const LanguageWindows& windows)
{
    QStringList missing;
    for (const LanguageBinding& binding : bindings) {
        QWidget* window = Target(windows, binding.window);
        if (!window)
            continue;
        QWidget* control = window->findChild<QWidget*>(binding.control);
        if (!control) {
            missing << window->objectName() + QLatin1Char('.') + binding.control;
            continue;
        }
        switch (binding.property) {
        case LanguageProperty::Caption:
            SetCaption(control, binding.text);
            break;
        case LanguageProperty::Hint:
            control->setToolTip(binding.text);
            break;
        case LanguageProperty::BrushColor:
            // A brush binding on a control that is not a TShape does nothing.
            if (auto* shape = qobject_cast<TShape*>(control))
                shape->SetBrushColor(binding.colour);
            break;
        }
    }
    // A box rather than an exception: the show handlers that switch the language carry
    // on with their window after it.
    missing.removeDuplicates();
    if (!missing.isEmpty())
        ShowErrorBox(QStringLiteral("The language texts name controls that do not exist: %1")
                         .arg(missing.join(QStringLiteral(", "))));
}
