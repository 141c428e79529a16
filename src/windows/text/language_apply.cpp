#include "windows/text/language_apply.h"

#include "widgets/shape.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

namespace {
QWidget* CreatePlaceholder(QWidget* window, const QString& name)
{
    QWidget* control = nullptr;
    if (name.startsWith(QLatin1String("Lbl_")))
        control = new QLabel(window);
    else if (name.startsWith(QLatin1String("Cb_")))
        control = new QCheckBox(window);
    else if (name.startsWith(QLatin1String("GB_")))
        control = new QGroupBox(window);
    else if (name.startsWith(QLatin1String("Edit_")))
        control = new QLineEdit(window);
    else if (name.startsWith(QLatin1String("Indicator_")))
        control = new TShape(window);
    else
        control = new QWidget(window);
    control->setObjectName(name);
    control->hide();
    return control;
}

QWidget* Target(const LanguageWindows& windows, LanguageWindow window)
{
    switch (window) {
    case LanguageWindow::Main: return windows.main;
    case LanguageWindow::WebAccess: return windows.webAccess;
    case LanguageWindow::GhostSettings: return windows.ghostSettings;
    }
    return nullptr;
}

void SetCaption(QWidget* control, const QString& text)
{
    if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else if (control->metaObject()->indexOfProperty("text") >= 0)
        control->setProperty("text", text);
    else
        control->setProperty("title", text);
}
}  // namespace

QWidget* FindOrCreateControl(QWidget* window, const QString& name)
{
    if (QWidget* control = window->findChild<QWidget*>(name))
        return control;
    return CreatePlaceholder(window, name);
}

QString CaptionOf(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    return control->property("text").toString();
}

void ApplyLanguageBindings(const std::vector<LanguageBinding>& bindings, const LanguageWindows& windows)
{
    for (const LanguageBinding& binding : bindings) {
        QWidget* window = Target(windows, binding.window);
        if (!window)
            continue;
        QWidget* control = FindOrCreateControl(window, binding.control);
        switch (binding.property) {
        case LanguageProperty::Caption: SetCaption(control, binding.text); break;
        case LanguageProperty::Hint: control->setToolTip(binding.text); break;
        case LanguageProperty::BrushColor:
            if (auto* shape = qobject_cast<TShape*>(control))
                shape->SetBrushColor(binding.colour);
            break;
        }
    }
}
