#pragma once
// The prompt for the output path, the same in both wizards.

#include <QString>

inline const QString outputPrompt = QStringLiteral(
    "Enter the output file path to store encrypted file\r\nEx. c:\\zeblo\\output.txt");
inline const QString outputPromptTitle = QStringLiteral("Output file path");
