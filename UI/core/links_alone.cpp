// Linked with every object of the program's core and nothing above Qt Core: that it links at all
// is the check. It is never run.
int main() {
  return 0;
}
