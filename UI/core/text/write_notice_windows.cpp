#include "text/write_notice.h"

// Windows tells of changes in a folder, not of writes through an open file's handle: nothing is
// heard, and the size, identity and modification time checked at the end of a run stand alone.
WriteNotice::WriteNotice(const QFile&) {}

WriteNotice::~WriteNotice() = default;

bool WriteNotice::heard() const {
  return false;
}
