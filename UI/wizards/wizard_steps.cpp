#include "mainwindow/frmRSA.h"

void frmRSA::encstep(short) {}
void frmRSA::decstep(short) {}
void frmRSA::cmdgo_Click() {}
void frmRSA::cmdencstep2_Click() { encstep(2); }
void frmRSA::cmdencstep3_Click() { encstep(3); }
void frmRSA::cmddecstep2_Click() { decstep(2); }
void frmRSA::cmddecstep3_Click() { decstep(3); }
void frmRSA::mnufileencrypt_Click() { encstep(1); }
void frmRSA::mnufiledecrypt_Click() { decstep(1); }
