#pragma once
// The address list and the access URLs of the web access window.
#include <QString>
#include <QStringList>
#include <optional>

// "http://" login ":" password "@" address ":" port "/" page, nothing escaped.
QString AccessUrl(const QString& login, const QString& password, const QString& address, const QString& port,
                  const QString& page);

// The shown address once the list is filled: with 1..4 addresses the last one, else
// `shown` stays.
QString AddressAfterFill(const QStringList& addresses, const QString& shown);

// An arrow click: one address is taken; with two the arrows toggle between them; with
// none or three and more nothing changes.
QString AddressAfterArrow(const QStringList& addresses, const QString& shown);

// A double click on list row `row` (-1 when none is selected): rows 0..4 are taken.
QString AddressAfterPick(const QStringList& addresses, int row, const QString& shown);

// The port text as the listener gets it; nothing when the text is no integer or 0.
std::optional<int> ParsePortText(const QString& text);
