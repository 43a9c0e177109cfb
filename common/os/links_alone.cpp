// Linked with every object of the operating system's seam and nothing but the drive layer and the
// system's libraries: that it links at all is the check. It is never run.
int main() {
  return 0;
}
