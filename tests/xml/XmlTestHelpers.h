// Small helpers of the XML writer tests: a writer over a memory stream with the package
// writer's settings, and the message of an expected exception.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "export/xml/dxXMLWriter.h"

namespace halvenk::test {

// The settings the package parts use.
inline TdxXmlWriterSettings PackageSettings() {
  TdxXmlWriterSettings s;
  s.CheckCharacters = false;
  s.EncodeInvalidXmlCharAsUCS2 = true;
  return s;
}

struct TStreamedPart {
  explicit TStreamedPart(const TdxXmlWriterSettings& settings = PackageSettings())
      : writer(std::make_unique<TdxXmlWriter>(&stream, settings)) {}
  std::string Bytes() {
    if (writer->State() != TdxXmlWriterState::Closed) writer->Flush();
    return stream.ToString();
  }
  TMemoryStream stream;
  std::unique_ptr<TdxXmlWriter> writer;
};

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Runs `action`, which must raise E; returns its message as UTF-8 ("<no exception>" otherwise).
template <class E>
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& e) {
    return ToUtf8(e.Message);
  } catch (const std::exception& e) {
    return std::string("<other exception> ") + e.what();
  }
  return "<no exception>";
}

}  // namespace halvenk::test
