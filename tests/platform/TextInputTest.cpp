/*
 * Checks a text field from both sides: what its listeners are told, and what the change list sends
 * to the page. The fixture collects changed, ended and submitted texts in separate vectors. Tests
 * hand in text through Receive or the driver's Type, let a frame run so that the change list is
 * written, and read the field's part of it with SentField. Cleaning and case conversion are tested
 * without an engine.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field = driver.engine().sceneRoot()->CreateChild("NameField");
    input = field->AddTextInput();
    input->AddValueChangedListener([this](const std::string& t) { changed.push_back(t); });
    input->AddEndEditListener([this](const std::string& t) { ended.push_back(t); });
    input->AddSubmitListener([this](const std::string& t) { submitted.push_back(t); });
    driver.Step();
  }

  // The field's part of the last change list, or null when it was not sent.
  Json SentField() const {
    const std::string& text = driver.lastChangeList();
    if (text.empty()) return nullptr;
    const Json list = Json::parse(text);
    for (const auto& op : list.at("ops")) {
      // The kind of op is tested first, because at() throws where a key is missing. If nothing
      // matches the result is a JSON null, on which at() throws as well, so a test that expects an
      // entry fails.
      if (op.at("o") == "s" && op.at("id") == field->Id() && op.contains("ti")) return op.at("ti");
    }
    return nullptr;
  }

  TestDriver driver;
  Node* field = nullptr;
  TextInput* input = nullptr;
  std::vector<std::string> changed, ended, submitted;
};

TEST(TextInputCleanTest, FiltersAndLimitsTypedAndPastedText) {
  struct Case {
    TextInputFilter filter;
    // 0 means no limit.
    int limit;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {TextInputFilter::Any, 0, "Anna\tB\n", "AnnaB"},  // control characters never
      {TextInputFilter::Letters, 0, "Zoë 99!", "Zoë "},
      {TextInputFilter::Letters, 0, "שרה", "שרה"},
      {TextInputFilter::Letters, 0, "Лена😀", "Лена"},
      {TextInputFilter::LettersDigits, 0, "R2-D2", "R2D2"},
      {TextInputFilter::Digits, 0, "12a3", "123"},
      {TextInputFilter::Any, 5, "abcdefgh", "abcde"},
      {TextInputFilter::Any, 3, "żółw", "żół"},  // the limit counts characters, not bytes
      {TextInputFilter::Any, 0, std::string("a\xC3"), "a"},  // a cut-off sequence is dropped
  };
  for (const Case& c : cases) {
    // A new field for each row keeps the filter and limit of one case out of the next.
    Node node("Field");
    TextInput* input = node.AddTextInput();
    input->SetFilter(c.filter);
    input->SetCharacterLimit(c.limit);
    EXPECT_EQ(input->Clean(c.typed), c.kept) << c.typed;
  }
}

TEST(TextInputCleanTest, ConvertsCase) {
  // ß has no single capital letter here and is kept as it is, as is the İ below.
  EXPECT_EQ(TextInput::ConvertCase("anna-lena ß", TextCase::Upper), "ANNA-LENA ß");
  EXPECT_EQ(TextInput::ConvertCase("élodie łucja", TextCase::Upper), "ÉLODIE ŁUCJA");
  EXPECT_EQ(TextInput::ConvertCase("ÖZİL Ñ", TextCase::Lower), "özİl ñ");
  EXPECT_EQ(TextInput::ConvertCase("Дмитрий Ёж", TextCase::Upper), "ДМИТРИЙ ЁЖ");
  EXPECT_EQ(TextInput::ConvertCase("ΣΟΦΙΑ", TextCase::Lower), "σοφια");
  EXPECT_EQ(TextInput::ConvertCase("שרה 12", TextCase::Upper), "שרה 12");
}

TEST_F(TextInputTest, TypingFiresChangesAndARejectedCharacterIsSentBack) {
  input->SetFilter(TextInputFilter::Letters);
  input->SetCharacterLimit(4);
  driver.Step();
  // Receive takes the field's whole text, not the single key typed.
  input->Receive("Ann");
  driver.Step();
  EXPECT_EQ(SentField().at("s"), "Ann");
  EXPECT_EQ(SentField().at("ml"), 4);

  // A digit typed: the field keeps its text, and the page is told again.
  input->Receive("Ann7");
  driver.Step();
  ASSERT_FALSE(SentField().is_null()) << "the page still shows the rejected digit";
  EXPECT_EQ(SentField().at("s"), "Ann");

  input->Receive("Annabelle");  // a paste beyond the limit
  driver.Step();
  EXPECT_EQ(input->text(), "Anna");
  // "Ann7" was cut back to the text already held, so it fired no change; the paste shortened to
  // four characters did.
  EXPECT_EQ(changed, (std::vector<std::string>{"Ann", "Anna"}));
}

TEST_F(TextInputTest, EndEditConvertsCaseAndSubmitComesFirst) {
  input->SetEndEditCase(TextCase::Upper);
  ASSERT_TRUE(driver.Type("NameField", "nora", TestDriver::TypingEnd::Submit));
  // Submit listeners get the text as typed, since they run before the case is converted; end-edit
  // listeners get the converted one.
  EXPECT_EQ(submitted, (std::vector<std::string>{"nora"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"NORA"}));
  EXPECT_EQ(SentField().at("s"), "NORA");
  EXPECT_FALSE(input->focused());

  // Without a third argument, typing ends by leaving the field.
  ASSERT_TRUE(driver.Type("NameField", "nora b"));
  EXPECT_EQ(submitted.size(), 1u) << "leaving the field does not submit";
  EXPECT_EQ(ended.back(), "NORA B");
  EXPECT_FALSE(driver.Type("Missing", "x"));
}

TEST_F(TextInputTest, TheGameSetsTheTextWithoutAChangeEvent) {
  // The limit holds for text set by the game as well, but its change listeners are not called.
  input->SetCharacterLimit(3);
  input->SetText("Maximilian");
  driver.Step();
  EXPECT_EQ(input->text(), "Max");
  EXPECT_EQ(SentField().at("s"), "Max");
  EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace marbleth
