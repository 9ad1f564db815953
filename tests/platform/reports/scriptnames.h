#pragma once

#include <QList>
#include <QString>
#include <utility>

// A patient's name in each of the scripts another system may store: the script's greeting, then a Latin name.
inline QList<std::pair<QString, QString>> scriptNames() {
    return {
        {QStringLiteral("Devanagari"), QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 LIM")},
        {QStringLiteral("Bengali"), QStringLiteral("\u09a8\u09ae\u09b8\u09cd\u0995\u09be\u09b0 LIM")},
        {QStringLiteral("Tamil"), QStringLiteral("\u0bb5\u0ba3\u0b95\u0bcd\u0b95\u0bae\u0bcd LIM")},
        {QStringLiteral("Gurmukhi"), QStringLiteral("\u0a38\u0a24\u0a3f \u0a38\u0a4d\u0a30\u0a40 LIM")},
        {QStringLiteral("Gujarati"), QStringLiteral("\u0aa8\u0aae\u0ab8\u0acd\u0aa4\u0ac7 LIM")},
        {QStringLiteral("Telugu"), QStringLiteral("\u0c28\u0c2e\u0c38\u0c4d\u0c24\u0c47 LIM")},
        {QStringLiteral("Kannada"), QStringLiteral("\u0ca8\u0cae\u0cb8\u0ccd\u0c95\u0cbe\u0cb0 LIM")},
        {QStringLiteral("Malayalam"), QStringLiteral("\u0d28\u0d2e\u0d38\u0d4d\u0d15\u0d3e\u0d30\u0d02 LIM")},
        {QStringLiteral("Sinhala"), QStringLiteral("\u0d86\u0dba\u0dd4\u0db6\u0ddd\u0dc0\u0db1\u0dca LIM")},
        {QStringLiteral("Khmer"), QStringLiteral("\u179f\u17bd\u179f\u17d2\u178f\u17b8 LIM")},
        {QStringLiteral("Thai"), QStringLiteral("\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 LIM")},
        {QStringLiteral("Arabic"), QStringLiteral("\u0633\u0644\u0627\u0645 LIM")},
        {QStringLiteral("CJK"), QStringLiteral("\u738b\u5c0f\u660e LIM")},
        {QStringLiteral("emoji"), QStringLiteral("\U0001F600 LIM")},
        // A vowel sign drawn before the consonant it follows, and letters beyond the 16-bit range.
        {QStringLiteral("Devanagari, a vowel before its consonant"), QStringLiteral("\u0915\u093f\u0930\u0923 LIM")},
        {QStringLiteral("mathematical letters"), QStringLiteral("\U0001D538\U0001D539 LIM")},
    };
}

