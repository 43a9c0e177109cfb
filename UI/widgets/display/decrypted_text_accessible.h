#pragma once
// What assistive technology sees of the decrypted-text view: read-only text with its characters,
// its selection and where each character stands on screen.

// Makes every DecryptedTextView answer through its accessible interface; safe to call often.
void installDecryptedTextAccessible();
