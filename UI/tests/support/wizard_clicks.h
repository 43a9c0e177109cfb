#pragma once
// Clicking through the wizards as a user would: select a file in the chooser, then click.

#include <QString>

class QPushButton;
class frmRSA;

enum class Wizard { encryption, decryption };

// Clicks `button` once it shows and is enabled; fails the running test where it does not.
void click(QPushButton* button);

// Steps 1 and 2 of `wizard`, started from the File menu: `source` in `folder`, then the key file
// ("e.txt" or "d.txt") of `folder`, then its "n.txt" selected for step 3. A file that cannot be
// selected or a "Next >>" that cannot be clicked fails the running test.
void runUpToStep3(frmRSA& window, Wizard wizard, const QString& folder, const QString& source);
