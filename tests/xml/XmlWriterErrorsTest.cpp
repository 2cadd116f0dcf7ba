// The streaming writer refuses what would not be well-formed XML, with the exact messages, and
// stays refused after its first error; stream failures surface unchanged.
#include "export/xml/dxXMLWriter.h"

#include <gtest/gtest.h>

#include "support/FaultStreams.h"
#include "xml/XmlTestHelpers.h"

namespace halvenk {
namespace {

using test::MessageOf;
using test::TStreamedPart;

// Each case gets a fresh writer with the package settings, runs its calls, and must fail with
// exactly the message given. The ord numbers in the messages are compared only as text.
TEST(XmlWriterErrorsTest, RefusedSequencesAndArguments) {
  using Writer = TdxXmlWriter;
  struct Case {
    const char* name;
    void (*calls)(Writer&);
    const char* message;
  } cases[] = {
      {"element after the root",
       [](Writer& w) {
         // WriteElementString writes a complete element, and that element is the root, so any
         // later element start is refused.
         w.WriteElementString(u"a", u"");
         w.WriteStartElement(u"b");
       },
       "Token ord=2 in state ord=5 would result in an invalid XML document."},
      {"text at top level", [](Writer& w) { w.WriteString(u"x"); },
       "Token ord=5 in state ord=0 would result in an invalid XML document."},
      {"raw markup at top level", [](Writer& w) { w.WriteRaw("<c />"); },
       "Token ord=5 in state ord=0 would result in an invalid XML document."},
      {"text after the root",
       [](Writer& w) {
         // Once the root has closed, text is refused as well.
         w.WriteElementString(u"a", u"");
         w.WriteString(u"x");
       },
       "Token ord=5 in state ord=5 would result in an invalid XML document."},
      {"attribute in content",
       [](Writer& w) {
         // Writing text closes the start tag, so an attribute can no longer be added to it.
         w.WriteStartElement(u"a");
         w.WriteString(u"x");
         w.WriteAttributeInteger(u"n", 1);
       },
       "Token ord=4 in state ord=4 would result in an invalid XML document."},
      {"attribute before any element", [](Writer& w) { w.WriteAttributeString(u"n", u"1"); },
       "Token ord=4 in state ord=0 would result in an invalid XML document."},
      {"second start document",
       [](Writer& w) {
         // A second WriteStartDocument is refused even though no element has been written yet.
         w.WriteStartDocument();
         w.WriteStartDocument();
       },
       "Token ord=0 in state ord=1 would result in an invalid XML document."},
      {"end without start", [](Writer& w) { w.WriteEndElement(); },
       "There was no XML start tag open."},
      {"full end without start", [](Writer& w) { w.WriteFullEndElement(); },
       "There was no XML start tag open."},
      {"empty local name", [](Writer& w) { w.WriteStartElement(u""); },
       "The empty string is not a valid local name."},
      {"bad name character", [](Writer& w) { w.WriteStartElement(u"a b"); },
       "Invalid name character in \"a b\". The 2 character, hexadecimal value 0x0020, cannot be "
       "included in a name."},
      {"name starting with a digit", [](Writer& w) { w.WriteStartElement(u"1a"); },
       "Invalid name character in \"1a\". The 1 character, hexadecimal value 0x0031, cannot be "
       "included in a name."},
      {"bad attribute name",
       [](Writer& w) {
         // The colon at position 2 is refused in a plain attribute name. Prefixed names go through
         // the four-argument form used in the cases below.
         w.WriteStartElement(u"a");
         w.WriteAttributeString(u"x:y", u"");
       },
       "Invalid name character in \"x:y\". The 2 character, hexadecimal value 0x003A, cannot be "
       "included in a name."},
      {"duplicate attribute",
       [](Writer& w) {
         w.WriteStartElement(u"c");
         // Names are compared whatever the value type, so a string r followed by an integer r is a
         // duplicate.
         w.WriteAttributeString(u"r", u"A1");
         w.WriteAttributeInteger(u"r", 2);
       },
       "\"r\" is a duplicate attribute name."},
      // Names of earlier start tags at the same depth are remembered; a duplicate is still one.
      {"duplicate after a tag with the same names",
       [](Writer& w) {
         w.WriteStartElement(u"row");
         w.WriteStartElement(u"c");
         w.WriteAttributeString(u"r", u"A1");
         w.WriteAttributeInteger(u"s", 0);
         w.WriteEndElement();
         w.WriteStartElement(u"c");
         w.WriteAttributeString(u"r", u"B1");
         w.WriteAttributeInteger(u"r", 0);
       },
       "\"r\" is a duplicate attribute name."},
      {"duplicate of names left by different earlier tags",
       [](Writer& w) {
         // The earlier siblings wrote a and b, then b alone. In the last tag the first b passes
         // and only the second b raises.
         w.WriteStartElement(u"root");
         w.WriteStartElement(u"e");
         w.WriteAttributeInteger(u"a", 1);
         w.WriteAttributeInteger(u"b", 2);
         w.WriteEndElement();
         w.WriteStartElement(u"e");
         w.WriteAttributeInteger(u"b", 3);
         w.WriteEndElement();
         w.WriteStartElement(u"e");
         w.WriteAttributeInteger(u"b", 4);
         w.WriteAttributeInteger(u"b", 5);
       },
       "\"b\" is a duplicate attribute name."},
      {"duplicate namespace declaration",
       [](Writer& w) {
         w.WriteStartElement(u"a");
         // Declaring the same prefix twice on one element counts as a duplicate attribute, and the
         // message names the prefix rather than xmlns.
         w.WriteAttributeString(u"xmlns", u"r", u"urn:1", {});
         w.WriteAttributeString(u"xmlns", u"r", u"urn:2", {});
       },
       "\"r\" is a duplicate attribute name."},
      {"unbound prefix", [](Writer& w) { w.WriteStartElement(u"p", u"a", {}); },
       "Cannot use a prefix with an empty namespace."},
      {"prefixed declaration of the empty namespace",
       [](Writer& w) {
         // Binding prefix p to the empty namespace is refused with the same message as using a
         // prefix with no namespace.
         w.WriteStartElement(u"a");
         w.WriteAttributeString(u"xmlns", u"p", u"", {});
       },
       "Cannot use a prefix with an empty namespace."},
      {"bad xml:space",
       [](Writer& w) {
         w.WriteStartElement(u"t");
         // The xml:space value is checked as it is written, and keep is refused.
         w.WriteAttributeString(u"xml", u"space", u"keep", {});
       },
       "\"keep\" is an invalid xml:space value."},
      {"low surrogate first", [](Writer& w) { w.WriteElementString(u"t", u"a\xDC00"); },
       "Invalid high surrogate character (0xDC00). A high surrogate character must have a value "
       "from range (0xD800 - 0xDBFF)."},
      {"high surrogate at the end", [](Writer& w) { w.WriteElementString(u"t", u"a\xD800"); },
       "The surrogate pair is invalid. Missing a low surrogate character."},
      {"high surrogate before a letter",
       [](Writer& w) {
         // The literal is split because a C++ hex escape takes every following hex digit, so
         // \xD83Db would be read as one escape. Split, the high surrogate is followed by the
         // letter b.
         w.WriteElementString(u"t",
                              u"\xD83D"
                              u"b");
       },
       "The surrogate pair (0xD83D, 0x0062) is invalid. A high surrogate character (0xD800 - "
       "0xDBFF) must always be paired with a low surrogate character (0xDC00 - 0xDFFF)."},
      {"lone surrogate in an attribute",
       [](Writer& w) {
         w.WriteStartElement(u"a");
         // Surrogates in attribute values are checked too. A high surrogate with nothing after it
         // lacks its low half.
         w.WriteAttributeString(u"v", u"\xDBFF");
       },
       "The surrogate pair is invalid. Missing a low surrogate character."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStreamedPart p;
    // MessageOf returns the message of the expected class, or a marker for another exception or
    // for none, so a wrong class fails as a message mismatch.
    EXPECT_EQ(MessageOf<EdxXmlException>([&] { c.calls(*p.writer); }), c.message);
    EXPECT_EQ(p.writer->State(), TdxXmlWriterState::Error);
    // The first error is final: every later call is refused, the destructor writes nothing.
    EXPECT_EQ(
        MessageOf<EdxXmlInvalidOperationException>([&] { p.writer->WriteStartElement(u"z"); }),
        "The Writer is closed or in error state.");
    // The bytes are recorded before destruction, so the comparison after reset shows the
    // destructor added nothing.
    const std::string before = p.stream.ToString();
    p.writer.reset();
    EXPECT_EQ(p.stream.ToString(), before);
  }
}

// An empty name is an argument error, and an end tag without a start is a state error.
TEST(XmlWriterErrorsTest, ErrorClasses) {
  TStreamedPart a, b, c;
  EXPECT_THROW(a.writer->WriteStartElement(u""), EdxXmlArgumentException);
  EXPECT_THROW(b.writer->WriteEndElement(), EdxXmlInvalidOperationException);
  b.writer.reset();
  c.writer->WriteStartElement(u"a");
  c.writer->WriteAttributeInteger(u"n", 1);
  // Catch clauses are tried in order, so both specific classes are checked first and only an
  // exception of neither kind reaches the empty general handler. The FAIL inside try fires if
  // nothing is thrown at all.
  try {
    c.writer->WriteAttributeInteger(u"n", 2);
    FAIL();
  } catch (const EdxXmlArgumentException&) {
    FAIL() << "a duplicate attribute is not an argument error";
  } catch (const EdxXmlInvalidOperationException&) {
    FAIL() << "a duplicate attribute is not a state error";
  } catch (const EdxXmlException&) {}
}

// Unlike PackageSettings, the default settings check characters, so U+0001 raises an argument
// error whose message begins with the raw character.
TEST(XmlWriterErrorsTest, CheckedCharactersRaise) {
  TdxXmlWriterSettings s;  // defaults: CheckCharacters on
  TStreamedPart p(s);
  EXPECT_EQ(
      MessageOf<EdxXmlArgumentException>([&] { p.writer->WriteElementString(u"t", u"a\u0001"); }),
      "\u0001, hexadecimal value 0x0001, is an invalid character.");
}

// Close after a complete root succeeds. Afterwards both writing and Flush are refused with the
// same message as the error state.
TEST(XmlWriterErrorsTest, CallsAfterCloseAreRefused) {
  TStreamedPart p;
  p.writer->WriteElementString(u"a", u"");
  p.writer->Close();
  p.writer->Close();  // a second close does nothing
  EXPECT_EQ(MessageOf<EdxXmlInvalidOperationException>([&] { p.writer->WriteString(u"x"); }),
            "The Writer is closed or in error state.");
  EXPECT_EQ(MessageOf<EdxXmlInvalidOperationException>([&] { p.writer->Flush(); }),
            "The Writer is closed or in error state.");
}

// The stream fails when the writer's buffer first goes out: the stream's own error reaches the
// caller of the write that filled the buffer, and the writer is in the error state.
TEST(XmlWriterErrorsTest, SinkFailureSurfacesUnchanged) {
  // 200000 units make the writer reach the sink inside WriteElementString, while 10 units stay
  // buffered until Flush. Both paths must report the sink's own message.
  struct Case {
    const char* name;
    size_t text_units;  // written in one element before Flush
  } cases[] = {{"during a write", 200000}, {"at flush", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TFailingStream sink(1, "sink refused");
    // The package settings are used so that only the failing sink differs from an ordinary part.
    auto w = std::make_unique<TdxXmlWriter>(&sink, test::PackageSettings());
    std::string message = MessageOf<EWriteError>([&] {
      w->WriteElementString(u"t", UString(c.text_units, u'x'));
      w->Flush();
    });
    EXPECT_EQ(message, "sink refused");
    EXPECT_EQ(w->State(), TdxXmlWriterState::Error);
    w.reset();  // nothing more is attempted
    // Exactly one write reached the sink, the one that failed, and no later write came even from
    // the destructor.
    EXPECT_EQ(sink.writes(), 1u);
  }
}

}  // namespace
}  // namespace halvenk
