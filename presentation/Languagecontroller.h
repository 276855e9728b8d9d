#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marbleth {

class Node;
class Text;

// Number of interface languages (columns of the text table).
constexpr int kLanguageCount = 12;

// One text in every interface language, by UI language index: 0 en, 1 fr,
// 2 de, 3 es, 4 pt, 5 ru, 6 pl, 7 it, 8 he (right to left), 9 ar (right to
// left, shaped), 10 ja, 11 in. Texts that receive a number hold "{0}".
using LanguageTexts = std::array<const char*, kLanguageCount>;

// The interface texts and the operations that put them on text elements.
// Static members only; the table is constant data. Every operation reads
// GameData::currentLanguage at the moment of the call; an index outside the
// table reads the English column.
class Languagecontroller {
 public:
  static constexpr int kHebrew = 8;
  static constexpr int kArabic = 9;

  // --- the text table, one member per key (LanguageTable.cpp) -------------
  static const LanguageTexts loading_splash_screen;
  static const LanguageTexts settings_title;
  static const LanguageTexts settings_reset_game;
  static const LanguageTexts settings_statistics;
  static const LanguageTexts settings_privacy_policy;
  static const LanguageTexts settings_terms_of_use;
  // Beyond the game's original table: the settings' two language entries,
  // the high-contrast switch, the share confirmation, and what screen
  // readers say for a letter's state ("{0}" is the letter), a try and the
  // picture-only buttons.
  static const LanguageTexts settings_interface_language;
  static const LanguageTexts settings_content_language;
  static const LanguageTexts settings_high_contrast;
  static const LanguageTexts share_copied;
  static const LanguageTexts letter_state_right_place;
  static const LanguageTexts letter_state_elsewhere;
  static const LanguageTexts letter_state_not_in_answer;
  static const LanguageTexts letter_state_placed;
  static const LanguageTexts announce_wrong_try;
  static const LanguageTexts announce_solved;
  static const LanguageTexts button_undo_letter;
  static const LanguageTexts button_clear_letters;
  static const LanguageTexts button_hint;
  static const LanguageTexts button_share;
  static const LanguageTexts button_lucky_wheel;
  static const LanguageTexts button_watch_video;
  static const LanguageTexts settings_reset_game_description;
  static const LanguageTexts settings_reset_game_reset_button;
  static const LanguageTexts settings_reset_game_no_button;
  // Moving the progress to another device with a transfer code.
  static const LanguageTexts transfer_move_title;
  static const LanguageTexts transfer_have_code_title;
  static const LanguageTexts transfer_getting_code;
  static const LanguageTexts transfer_code_explain;
  static const LanguageTexts transfer_copy;
  static const LanguageTexts transfer_copied;
  static const LanguageTexts transfer_enter_code;
  static const LanguageTexts transfer_continue;
  static const LanguageTexts transfer_checking;
  static const LanguageTexts transfer_wrong_code;
  static const LanguageTexts transfer_expired_code;
  static const LanguageTexts transfer_used_code;
  static const LanguageTexts transfer_too_many;
  static const LanguageTexts transfer_no_connection;
  static const LanguageTexts transfer_confirm;
  static const LanguageTexts transfer_this_device;
  static const LanguageTexts transfer_from_code;
  static const LanguageTexts transfer_stars;
  static const LanguageTexts transfer_coins;
  static const LanguageTexts transfer_solved;
  static const LanguageTexts transfer_replace;
  static const LanguageTexts transfer_keep;
  static const LanguageTexts transfer_try_again;
  static const LanguageTexts settings_statistics_total_questions;
  static const LanguageTexts settings_statistics_solved;
  static const LanguageTexts settings_statistics_unsolved;
  static const LanguageTexts settings_statistics_game_progress;
  static const LanguageTexts settings_statistics_hints_used;
  static const LanguageTexts settings_statistics_fails;
  static const LanguageTexts settings_statistics_levels_completed;
  static const LanguageTexts settings_statistics_back_button;
  static const LanguageTexts luckyspin_spin_title;
  static const LanguageTexts luckyspin_refill_hearts;
  static const LanguageTexts luckyspin_free_spin_in;
  static const LanguageTexts level_title;
  static const LanguageTexts level_progress_done;
  static const LanguageTexts hearts_next_life;
  static const LanguageTexts hearts_full;
  static const LanguageTexts invite_friends_title;
  static const LanguageTexts invite_friends_first_stage;
  static const LanguageTexts invite_friends_second_stage;
  static const LanguageTexts invite_friends_third_stage;
  static const LanguageTexts invite_friends_friends_joined;
  static const LanguageTexts invite_friends_extra;
  static const LanguageTexts invite_friends_invite_button;
  static const LanguageTexts invite_friends_dynamiclink_invitation;
  static const LanguageTexts no_internet_title;
  static const LanguageTexts no_internet_description;
  static const LanguageTexts no_internet_try_again;
  static const LanguageTexts unlock_level_title;
  static const LanguageTexts unlock_level_description2;
  static const LanguageTexts unlock_level_unlock_now;
  static const LanguageTexts rate_us_title;
  static const LanguageTexts rate_us_description1;
  static const LanguageTexts rate_us_description2;
  static const LanguageTexts rate_us_button_submit;
  static const LanguageTexts rate_us_button_no;
  static const LanguageTexts rate_us_settings;
  static const LanguageTexts review_dialog_title;
  static const LanguageTexts review_dialog_comment;
  static const LanguageTexts review_dialog_send;
  static const LanguageTexts review_dialog_later;
  static const LanguageTexts choose_country_title;
  static const LanguageTexts choose_country_button;
  static const LanguageTexts choose_language_title;
  static const LanguageTexts level_completed_title;
  static const LanguageTexts level_completed_claim_button;
  static const LanguageTexts level_completed_no;
  static const LanguageTexts out_of_hearts_title;
  static const LanguageTexts out_of_hearts_time_to_next;
  static const LanguageTexts out_of_hearts_description;
  static const LanguageTexts out_of_hearts_refill_button;
  static const LanguageTexts out_of_hearts_video_button;
  static const LanguageTexts new_level_title;
  static const LanguageTexts new_level_description1;
  static const LanguageTexts new_level_description2;
  static const LanguageTexts new_level_button;
  static const LanguageTexts new_level_no;
  static const LanguageTexts store_title;
  static const LanguageTexts watch_video_title;
  static const LanguageTexts watch_video_description;
  static const LanguageTexts watch_video_button;
  static const LanguageTexts next_button;
  static const LanguageTexts accept_policy;
  static const LanguageTexts accept_policy_terms;
  static const LanguageTexts accept_policy_policy;
  static const LanguageTexts accept_policy_and;
  static const LanguageTexts accept_policy_button;
  static const LanguageTexts no_ads_available_title;
  static const LanguageTexts no_ads_available_button;
  static const LanguageTexts next_level_prompt;
  static const LanguageTexts share_text;
  static const LanguageTexts notification_collect_popup_title;
  static const LanguageTexts notification_collect_popup_description;
  static const LanguageTexts notification_collect_popup_button;
  static const LanguageTexts notification_hearts_refill_title;
  static const LanguageTexts notification_hearts_refill_description;
  static const LanguageTexts notification_lucky_wheel_title;
  static const LanguageTexts notification_lucky_wheel_description;
  static const LanguageTexts notification_lucky_wheel_reminder_title;
  static const LanguageTexts notification_lucky_wheel_reminder_description;
  static const LanguageTexts notification_day7ghost_title;
  static const LanguageTexts notification_day7ghost_description;
  static const LanguageTexts notification_day30ghost_title;
  static const LanguageTexts notification_day30ghost_description;
  static const LanguageTexts notification_onboarding_15min_title;
  static const LanguageTexts notification_onboarding_15min_description;
  static const LanguageTexts notification_onboarding_day1_title;
  static const LanguageTexts notification_onboarding_day1_description;
  static const LanguageTexts notification_onboarding_day2_title;
  static const LanguageTexts notification_onboarding_day2_description;
  static const LanguageTexts notification_onboarding_day3_title;
  static const LanguageTexts notification_onboarding_day3_description;
  static const LanguageTexts leaderboard_title;
  static const LanguageTexts leaderboard_global;
  static const LanguageTexts leaderboard_local;
  static const LanguageTexts leaderboard_week;
  static const LanguageTexts leaderboard_month;
  static const LanguageTexts leaderboard_alltime;
  static const LanguageTexts leaderboard_choose_name_title;
  static const LanguageTexts leaderboard_choose_name_description;
  static const LanguageTexts leaderboard_choose_name_placeholder;
  static const LanguageTexts leaderboard_choose_name_button;
  static const LanguageTexts leaderboard_choose_name_note;
  static const LanguageTexts champions_quiz_title;
  static const LanguageTexts champions_quiz_locked_description;
  static const LanguageTexts champions_quiz_locked_info;
  static const LanguageTexts champions_quiz_locked_button;
  static const LanguageTexts champions_quiz_unlock_description;
  static const LanguageTexts champions_quiz_unlock_enter;
  static const LanguageTexts champions_quiz_are_you_sure_title;
  static const LanguageTexts champions_quiz_are_you_sure_subtitle;
  static const LanguageTexts champions_quiz_are_you_sure_button;
  static const LanguageTexts champions_quiz_complete_description;
  static const LanguageTexts champions_quiz_complete_info;
  static const LanguageTexts champions_quiz_complete_or_watch_video;
  static const LanguageTexts language_code;

  struct Key {
    std::string_view name;
    const LanguageTexts* texts;
  };
  // Every key above with its name, in declaration order.
  static const std::vector<Key>& AllKeys();
  // The key of that name, or null.
  static const LanguageTexts* FindKey(std::string_view name);

  // --- lookups ----------------------------------------------------------------
  // The current interface language index (GameData::currentLanguage).
  static int CurrentLanguage();
  // key[current language] with no right-to-left treatment: for notification
  // texts, the share text and the invitation text.
  static std::string Lookup(const LanguageTexts& key);
  static std::string Lookup(const LanguageTexts& key, int language);

  // --- text elements --------------------------------------------------------
  // Puts key[current language] + suffix on the element: right-to-left layout
  // off, then for Hebrew right-to-left on with character spacing 0, for
  // Arabic the text shaped (presentation forms, no diacritics, Arabic-Indic
  // digits, display order) with right-to-left left off. Callers that append
  // a number pass it in the suffix (" " + level number, " x" + multiplier)
  // and then set the element's text to FixRTLNumbers of its text.
  static void Localize(Text& element, const LanguageTexts& key, const std::string& suffix = {});
  // The same on a node's text element; nothing for a null node or a node
  // without text.
  static void Localize(Node* node, const LanguageTexts& key);
  // For texts holding "{0}": formats key[current language] with `amount`,
  // appends the suffix, applies FixRTLNumbers, then the language treatment
  // of Localize.
  static void LocalizeWithNumberMiddle(Text& element, const LanguageTexts& key,
                                       const std::string& suffix, int amount);
  // Shows a text that is already in the current language (a level title
  // from the content, a category): for Hebrew right-to-left layout on and
  // FixRTLNumbers, for Arabic the shaped text, else left to right as it is.
  static void ShowInLanguage(Text& element, const std::string& text);

  // --- right-to-left helpers ------------------------------------------------
  // In Hebrew (language 8) reverses every maximal run of the characters
  // 0-9, a-z, A-Z, '?', '.', '(' and ')' in place, so that numbers and Latin
  // words read left to right once the element lays the text out right to
  // left; everything else keeps its position. Any other language returns s
  // unchanged.
  static std::string FixRTLNumbers(const std::string& s);
  // The same for a given language index.
  static std::string FixRTLNumbers(const std::string& s, int language);
  // The characters (code points) in reverse order.
  static std::string ReverseString(const std::string& s);
  // The text through the installed Arabic shaper (the built-in one when no
  // platform is installed).
  static std::string ShapeArabic(const std::string& text);
  // `text` with every "{0}" replaced by the amount.
  static std::string FormatNumber(const std::string& text, int amount);
  // A count as the interface shows it: in Arabic (language 9) with
  // Arabic-Indic digits, as every Arabic text through Localize has them;
  // unchanged in every other language.
  static std::string LocalDigits(const std::string& text);
  static std::string LocalDigits(int64_t number);

  // --- languages --------------------------------------------------------------
  // The code of an interface language index (language_code, "in" for 11
  // included); "en" for an index outside the table. What analytics events
  // and save-failure reports carry as "language".
  static std::string LanguageCode(int language);
  // The code of the current interface language for indices 0 to 10; "en"
  // for any other index, 11 included.
  static std::string GetCurrentLangString();
  // The interface language index for a system language name as the device
  // reports it ("French", "Hebrew", ...): 1 to 10 for French, German,
  // Spanish, Portuguese, Russian, Polish, Italian, Hebrew, Arabic, Japanese;
  // 0 (English) for every other name. 11 is never returned.
  static int LanguageForSystemLanguage(std::string_view systemLanguage);
  // The same for the installed device's system language (0 without one).
  static int GetPlayerPhoneSystemLanguage();
  // First start: when the player record says first entry and holds no
  // content database yet, sets currentLanguage from the system language and
  // returns true; otherwise changes nothing and returns false.
  static bool ChooseFirstRunLanguage();
};

}  // namespace marbleth
