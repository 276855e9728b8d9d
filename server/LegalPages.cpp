/*
 * Builds two fixed HTML pages from a shared frame and hands them out by reference. Page supplies
 * the head, the styles, the heading and the footer links, while Terms and Privacy add only their
 * own text. Each page is put together on the first call for it and then reused for the life of the
 * process.
 */
#include "server/LegalPages.h"

namespace marbleth {

namespace {

// Both arguments go in unescaped, so they must already be HTML: an ampersand in a title has to be
// written `&amp;`. The title is used twice, so "Terms of use" gives the heading as it stands and
// "Terms of use - Marbleth" in the browser tab. The styles are inline and the icon is an empty
// `data:` URL, which keeps browsers from requesting a favicon. The footer paths must match the
// routes that serve the pages.
std::string Page(const std::string& title, const std::string& body) {
  return "<!doctype html>\n"
         "<html lang=\"en\">\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         title +
         " - Marbleth</title>\n"
         "<link rel=\"icon\" href=\"data:,\">\n"
         "<style>body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 1em;"
         "line-height:1.5}h1{font-size:1.6em}h2{font-size:1.2em}</style>\n"
         "</head>\n"
         "<body>\n"
         "<h1>" +
         title + "</h1>\n" + body +
         "<p><a href=\"/terms\">Terms of use</a> &middot; "
         "<a href=\"/privacy\">Privacy policy</a></p>\n"
         "</body>\n"
         "</html>\n";
}

}  // namespace

const std::string& LegalPages::Terms() {
  // A local static is initialised once, and C++ makes other threads that arrive meanwhile wait for
  // it. Adjacent literals are joined with nothing between them, so a line broken in mid-sentence
  // must end in a space or two words run together.
  static const std::string page =
      Page("Terms of use",
           "<p>Marbleth is a word-puzzle game: each question shows a clue written in emoji and "
           "you spell the answer. By playing you accept these terms.</p>\n"
           "<h2>Playing</h2>\n"
           "<p>The game is offered as it is, for personal entertainment. Coins, hints, hearts, "
           "stars and other rewards exist only inside the game; they have no money value and "
           "cannot be exchanged or transferred.</p>\n"
           "<h2>Fair play</h2>\n"
           "<p>Do not cheat the leaderboards, the timers or the rewards, and do not attack or "
           "overload the game's service. Leaderboard entries or names that break these rules, "
           "or that are offensive, may be removed.</p>\n"
           "<h2>Player names</h2>\n"
           "<p>The name you choose for the leaderboards is shown to other players. Choose a name "
           "that does not identify you and does not offend others.</p>\n"
           "<h2>Changes and availability</h2>\n"
           "<p>The game, its content and these terms may change. Online features such as "
           "leaderboards, the daily champion quiz and invitations need a connection and may "
           "be unavailable at times; your local progress stays on your device.</p>\n"
           "<h2>Privacy</h2>\n"
           "<p>What the game stores and why is explained in the "
           "<a href=\"/privacy\">privacy policy</a>.</p>\n");
  return page;
}

// The text makes promises about other code, so a change to what is stored or logged may need a
// change here. The promise that request logs hold no device id or name, for one, rests on the log
// line carrying just method, path, status and time.
const std::string& LegalPages::Privacy() {
  static const std::string page =
      Page("Privacy policy",
           "<p>This policy explains what the Marbleth game stores, where, and why. The game "
           "does not ask for your real name, e-mail address, contacts or precise location.</p>\n"
           "<h2>On your device</h2>\n"
           "<ul>\n"
           "<li><strong>Local save files</strong> hold your progress: solved questions, stars, "
           "coins, hearts, settings and timers. They stay on your device; resetting the game "
           "or removing it deletes them.</li>\n"
           "</ul>\n"
           "<h2>On the game's service</h2>\n"
           "<ul>\n"
           "<li><strong>Anonymous device id</strong>: a random identifier of your installation, "
           "used to keep your leaderboard entry and your friend invitations together. It is "
           "not linked to your identity.</li>\n"
           "<li><strong>Leaderboard name</strong>: the name you choose, shown with your stars on "
           "the weekly, monthly and all-time leaderboards.</li>\n"
           "<li><strong>Country</strong>: a two-letter country code, worked out from your "
           "connection when the game first starts, used for the per-country leaderboards and "
           "shown as a flag next to your name.</li>\n"
           "<li><strong>Analytics events</strong>: anonymous records of how the game is used "
           "(for example a level finished, a hint used, a connection failure), with the "
           "interface language and content language. They help us fix problems and improve "
           "the puzzles.</li>\n"
           "</ul>\n"
           "<p>The service's request logs record which page or feature was requested and "
           "the outcome, to keep it running; they do not record your device id or name.</p>\n"
           "<h2>What we do not do</h2>\n"
           "<p>We do not sell this data and do not use it to identify you. Data is shared only "
           "as far as needed to run the game's features.</p>\n"
           "<h2>Your choices</h2>\n"
           "<p>You can change your leaderboard name in the game at any time. Resetting the game "
           "clears your local progress. To have your leaderboard entry removed, contact the "
           "game's operator.</p>\n");
  // The reference stays valid until the program exits, so callers need no copy of the page.
  return page;
}

}  // namespace marbleth
