/*
 * Builds a store notice's text from a table of English and Russian wording; the language callback
 * is asked on each call, so a switch shows in the next notice.
 */
#include "platform/store_notice.h"

namespace {
std::function<int()>& Language()
{
    static std::function<int()> language;
    return language;
}

struct NoticeWords {
    StoreNotice notice;
    const char* english;
    const char* russian;
};

constexpr NoticeWords kNoticeWords[] = {
    {StoreNotice::SaveFailed,
     "The settings could not be saved to %1 (%2). The program tries again with each change and says so when "
     "saving works again.",
     "Не удалось сохранить настройки в %1 (%2). Программа пробует снова при каждом изменении и сообщит, когда "
     "сохранение снова удастся."},
    {StoreNotice::SavedAgain, "The settings are saved to %1 again.", "Настройки снова сохраняются в %1."},
    {StoreNotice::NoSettingsFolder,
     "There is no folder for the settings: %1. The program starts with default settings, and changes will not "
     "be saved in this run.",
     "Нет папки для настроек: %1. Программа запускается с настройками по умолчанию, и изменения в этом сеансе "
     "не будут сохранены."},
};
}  // namespace

QString StoreNoticeText(StoreNotice notice, const QString& first, const QString& second)
{
    // Russian only when a callback is set and returns 1; otherwise English.
    const bool russian = Language() && Language()() == 1;
    for (const NoticeWords& words : kNoticeWords) {
        if (words.notice != notice)
            continue;
        const QString text = QString::fromUtf8(russian ? words.russian : words.english);
        // A text with %2 takes both arguments, the others only the first, so an unused second
        // never lands in them.
        return text.contains(QLatin1String("%2")) ? text.arg(first, second) : text.arg(first);
    }
    // A notice missing from the table gives an empty string.
    return {};
}

void SetStoreNoticeLanguage(std::function<int()> language) { Language() = std::move(language); }
