#pragma once
// What the main window shows of the wizards' progress, and the paths they keep, as text for
// comparisons in tests.

#include <QString>
#include <QStringList>

class QWidget;
class frmRSA;

// "shown" or "hidden": whether `widget` shows when its window does.
QString shownOrHidden(const QWidget* widget);

// What the user sees of the wizards, one item each: the "Next >>" buttons on show, the one seen
// by its name and those under it as "NAME covered"; whether "Go" is enabled; the file chooser's
// caption; and whether the decrypted text shows.
QStringList wizardState(const frmRSA& window);

// The same with no wizard under way; `display` tells whether decrypted text is on show.
QStringList homeState(const char* display = "hidden");

// The encryption wizard's paths: file to encrypt, key file, n file.
QStringList encryptionVariables(const frmRSA& window);

// The decryption wizard's paths: file to decrypt, key file, n file.
QStringList decryptionVariables(const frmRSA& window);

// The file chooser's caption with no wizard under way.
inline const QString homeCaption = QStringLiteral("Select File to encrypt/decrypt");

// The instructions that steps 1 and 2 of the wizards show, as describe() gives them.
inline const QString instructionsForE = QStringLiteral(
    "Now select file containing encryption key and click Next | Instructions | information");
inline const QString instructionsForD = QStringLiteral(
    "Now select file containing decryption key and click Next | Instructions | information");
inline const QString instructionsForN =
    QStringLiteral("Now select file containing n and click Next | Instructions | information");

// The prompt of both wizards for their output file.
inline const QString outputPromptText = QStringLiteral(
    "Enter the output file path to store encrypted file\r\nEx. c:\\zeblo\\output.txt");
