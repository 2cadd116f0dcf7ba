// A file that fails on purpose, for the export's "never a broken file" tests: a stream factory
// whose files raise EWriteError at the Nth write, counted over every file it opened, as a full
// disk would. Header-only: the tests that use it link the export provider.
#pragma once

#include <memory>
#include <vector>

#include "export/provider/cxExportTargetFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace halvenk::test {

class TFailingFileStream : public TStream {
 public:
  TFailingFileStream(const UString& name, size_t& writes, size_t fail_at)
      : file_(name, TFileMode::fmCreate), writes_(writes), fail_at_(fail_at) {}
  size_t Write(const void* buffer, size_t count) override {
    if (++writes_ == fail_at_) throw EWriteError(u"disk full (injected)");
    return file_.Write(buffer, count);
  }
  size_t Read(void* buffer, size_t count) override { return file_.Read(buffer, count); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return file_.Seek(offset, origin); }

 private:
  TFileStream file_;
  size_t& writes_;
  size_t fail_at_;
};

class TFailingFileFactory : public IcxExportStreamFactory {
 public:
  explicit TFailingFileFactory(size_t fail_at) : fail_at_(fail_at) {}
  std::unique_ptr<TStream> CreateStream(const UString& AFileName) override {
    opened.push_back(AFileName);
    return std::make_unique<TFailingFileStream>(AFileName, writes, fail_at_);
  }
  size_t writes = 0;
  std::vector<UString> opened;

 private:
  size_t fail_at_;
};

}  // namespace halvenk::test
