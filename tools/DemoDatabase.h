// The demo database: the HASTANE tables filled deterministically from a seed and a number of
// visits, with every case the four lists distinguish (visits with and without an identity row,
// GSS follow-up numbers present and missing, invoiced and open charges of every invoice type,
// named and unnamed cash desks, disaster visits of every follow-up type, staff of every type).
#pragma once

#include <cstdint>
#include <string>

namespace halvenk {

struct TDemoOptions {
  int64_t Visits = 20000;  // spread evenly over 2023-01-01 to 2026-12-31
  uint64_t Seed = 1;
};

struct TDemoCounts {
  int64_t Institutions = 0, Departments = 0, Doctors = 0, Patients = 0, Visits = 0, Charges = 0,
          Staff = 0;
};

// Writes the database to a temporary file beside `APath` in one transaction and renames it over
// `APath` when complete, so a failure leaves no half-written database (nor changes an existing
// one). The same options give the same rows, on any platform. Raises EDatabaseError with
// SQLite's message, or EArgumentException for a number of visits below 1.
TDemoCounts WriteDemoDatabase(const std::string& APath, const TDemoOptions& AOptions);

}  // namespace halvenk
