#include "mainwindow/frmRSA.h"

void frmRSA::mnufilecalculaten_Click() {}
void frmRSA::mnufilefinddfrome_Click() {}
void frmRSA::mnufilegenerateprime_Click() {}
