// The interface texts: one row per key, in the columns of the interface
// languages (en, fr, de, es, pt, ru, pl, it, he, ar, ja, in). Hebrew cells are
// drawn right to left as they stand, so they keep Latin words and numbers of
// more than one character out of texts that are not digit-fixed afterwards.
#include "presentation/Languagecontroller.h"

namespace marbleth {

// Cells are matched to languages by position alone, in the order that language_code gives. Leave
// one out in the middle and each later language takes the text meant for the one after it. The
// dots are three plain full stops in each cell.
const LanguageTexts Languagecontroller::loading_splash_screen = {
    "LOADING...",   "CHARGEMENT...",  "LADEN...", "CARGANDO...",    "CARREGANDO...", "ЗАГРУЗКА...",
    "ŁADOWANIE...", "CARICAMENTO...", "טוען...",  "جار التحميل...", "読み込み中...", "MEMUAT..."};
// The capitals are typed into the cells, accents included (PARAMÈTRES, CONFIGURAÇÕES), so a new
// text of this kind needs its accents on the capitals too.
const LanguageTexts Languagecontroller::settings_title = {
    "SETTINGS",   "PARAMÈTRES",   "EINSTELLUNGEN", "AJUSTES",   "CONFIGURAÇÕES", "НАСТРОЙКИ",
    "USTAWIENIA", "IMPOSTAZIONI", "הגדרות",        "الإعدادات", "設定",          "PENGATURAN"};
// Shares its verb with settings_reset_game_description and settings_reset_game_reset_button, as in
// СБРОСИТЬ. Reword the three together, so that the entry, the question and the button still name
// one action.
const LanguageTexts Languagecontroller::settings_reset_game = {
    "RESET GAME",     "RÉINITIALISER LE JEU", "SPIEL ZURÜCKSETZEN", "REINICIAR JUEGO",
    "REINICIAR JOGO", "СБРОСИТЬ ИГРУ",        "ZRESETUJ GRĘ",       "RESETTA IL GIOCO",
    "איפוס המשחק",    "إعادة ضبط اللعبة",     "ゲームをリセット",   "ATUR ULANG GAME"};
// Holds the bare word only. The figures' labels have rows of their own, whose keys start with
// settings_statistics_, so a longer text here would not describe them better.
const LanguageTexts Languagecontroller::settings_statistics = {
    "STATISTICS", "STATISTIQUES", "STATISTIKEN", "ESTADÍSTICAS", "ESTATÍSTICAS", "СТАТИСТИКА",
    "STATYSTYKI", "STATISTICHE",  "סטטיסטיקה",   "الإحصائيات",   "統計",         "STATISTIK"};
// Stands alone, so Russian and Polish have the nominative (ПОЛИТИКА, POLITYKA).
// accept_policy_policy has the forms that fit inside a sentence; the two rows cannot share their
// cells.
const LanguageTexts Languagecontroller::settings_privacy_policy = {
    "PRIVACY POLICY",         "POLITIQUE DE CONFIDENTIALITÉ", "DATENSCHUTZERKLÄRUNG",
    "POLÍTICA DE PRIVACIDAD", "POLÍTICA DE PRIVACIDADE",      "ПОЛИТИКА КОНФИДЕНЦИАЛЬНОСТИ",
    "POLITYKA PRYWATNOŚCI",   "INFORMATIVA SULLA PRIVACY",    "מדיניות פרטיות",
    "سياسة الخصوصية",         "プライバシーポリシー",         "KEBIJAKAN PRIVASI"};
// Matches accept_policy_terms in eleven cells. Only the Hebrew differs: it has no article here,
// where the phrase stands alone, and takes one inside the consent sentence.
const LanguageTexts Languagecontroller::settings_terms_of_use = {"TERMS OF USE",
                                                                 "CONDITIONS D'UTILISATION",
                                                                 "NUTZUNGSBEDINGUNGEN",
                                                                 "TÉRMINOS DE USO",
                                                                 "TERMOS DE USO",
                                                                 "УСЛОВИЯ ИСПОЛЬЗОВАНИЯ",
                                                                 "WARUNKI KORZYSTANIA",
                                                                 "TERMINI DI UTILIZZO",
                                                                 "תנאי שימוש",
                                                                 "شروط الاستخدام",
                                                                 "利用規約",
                                                                 "KETENTUAN PENGGUNAAN"};
// Speaks of the language of the interface, the columns of this table. The wording has to stay
// clearly apart from settings_content_language, which speaks of the puzzles.
const LanguageTexts Languagecontroller::settings_interface_language = {"INTERFACE LANGUAGE",
                                                                       "LANGUE DE L'INTERFACE",
                                                                       "SPRACHE DER OBERFLÄCHE",
                                                                       "IDIOMA DE LA INTERFAZ",
                                                                       "IDIOMA DA INTERFACE",
                                                                       "ЯЗЫК ИНТЕРФЕЙСА",
                                                                       "JĘZYK INTERFEJSU",
                                                                       "LINGUA DELL'INTERFACCIA",
                                                                       "שפת הממשק",
                                                                       "لغة الواجهة",
                                                                       "表示言語",
                                                                       "BAHASA ANTARMUKA"};
// Each cell names the puzzles (ÉNIGMES, ЗАГАДОК, パズル), not just a language; without that word the
// text could be taken for settings_interface_language.
const LanguageTexts Languagecontroller::settings_content_language = {
    "PUZZLE LANGUAGE",    "LANGUE DES ÉNIGMES", "SPRACHE DER RÄTSEL", "IDIOMA DE LOS ACERTIJOS",
    "IDIOMA DOS ENIGMAS", "ЯЗЫК ЗАГАДОК",       "JĘZYK ZAGADEK",      "LINGUA DEGLI INDOVINELLI",
    "שפת החידות",         "لغة الألغاز",        "パズルの言語",       "BAHASA TEKA-TEKI"};
// Spanish and Portuguese happen to be the same text, ALTO CONTRASTE. Both cells are still needed,
// because position is what ties a cell to its language.
const LanguageTexts Languagecontroller::settings_high_contrast = {
    "HIGH CONTRAST",  "CONTRASTE ÉLEVÉ",  "HOHER KONTRAST",   "ALTO CONTRASTE",
    "ALTO CONTRASTE", "ВЫСОКИЙ КОНТРАСТ", "WYSOKI KONTRAST",  "ALTO CONTRASTO",
    "ניגודיות גבוהה", "تباين عال",        "ハイコントラスト", "KONTRAS TINGGI"};
// Holds two messages: that the text was copied, and that pasting it is the player's next step.
// transfer_copied has the first part alone, so it cannot stand in for this one.
const LanguageTexts Languagecontroller::share_copied = {"COPIED! PASTE IT TO SHARE",
                                                        "COPIÉ ! COLLEZ-LE POUR PARTAGER",
                                                        "KOPIERT! ZUM TEILEN EINFÜGEN",
                                                        "¡COPIADO! PÉGALO PARA COMPARTIR",
                                                        "COPIADO! COLE PARA COMPARTILHAR",
                                                        "СКОПИРОВАНО! ВСТАВЬТЕ, ЧТОБЫ ПОДЕЛИТЬСЯ",
                                                        "SKOPIOWANO! WKLEJ, ABY UDOSTĘPNIĆ",
                                                        "COPIATO! INCOLLALO PER CONDIVIDERE",
                                                        "הועתק! הדביקו כדי לשתף",
                                                        "تم النسخ! الصقه للمشاركة",
                                                        "コピーしました！貼り付けて共有",
                                                        "DISALIN! TEMPEL UNTUK MEMBAGIKAN"};
// {0} is the slot for the letter and comes first in each cell; a cell without it would not say
// which letter is meant. Arabic and Japanese use their own commas, ، and 、.
const LanguageTexts Languagecontroller::letter_state_right_place = {
    "{0}, right place", "{0}, bonne place",      "{0}, richtige Stelle",  "{0}, lugar correcto",
    "{0}, lugar certo", "{0}, на своём месте",   "{0}, właściwe miejsce", "{0}, posto giusto",
    "{0}, במקום הנכון", "{0}، في المكان الصحيح", "{0}、正しい位置",       "{0}, posisi benar"};
// Says that the letter belongs to the answer but at another position. Each cell names the answer,
// which is what tells this state from a letter that is not in it at all.
const LanguageTexts Languagecontroller::letter_state_elsewhere = {
    "{0}, elsewhere in the answer",
    "{0}, ailleurs dans la réponse",
    "{0}, an anderer Stelle der Antwort",
    "{0}, en otro lugar de la respuesta",
    "{0}, em outro lugar da resposta",
    "{0}, в ответе, но в другом месте",
    "{0}, w innym miejscu odpowiedzi",
    "{0}, altrove nella risposta",
    "{0}, במקום אחר בתשובה",
    "{0}، في مكان آخر من الإجابة",
    "{0}、答えの別の位置",
    "{0}, di posisi lain dalam jawaban"};
// French absente agrees with the feminine word lettre, not with what fills {0}, so the cell fits
// whichever letter is put in.
const LanguageTexts Languagecontroller::letter_state_not_in_answer = {
    "{0}, not in the answer",
    "{0}, absente de la réponse",
    "{0}, nicht in der Antwort",
    "{0}, no está en la respuesta",
    "{0}, não está na resposta",
    "{0}, нет в ответе",
    "{0}, nie ma w odpowiedzi",
    "{0}, non è nella risposta",
    "{0}, לא בתשובה",
    "{0}، ليس في الإجابة",
    "{0}、答えにない",
    "{0}, tidak ada dalam jawaban"};
// Gives no verdict, only that the letter has been put down. The participles agree with the
// feminine word for letter (placée, colocada, поставлена, wstawiona, inserita) and so do not
// change with {0}.
const LanguageTexts Languagecontroller::letter_state_placed = {
    "{0}, placed",   "{0}, placée",     "{0}, gesetzt",   "{0}, colocada",
    "{0}, colocada", "{0}, поставлена", "{0}, wstawiona", "{0}, inserita",
    "{0}, הונחה",    "{0}، موضوعة",     "{0}、配置済み",  "{0}, ditempatkan"};
// {0} is the number of hearts left. Russian and Polish put it after a colon, so that the noun need
// not change its ending with the number; Japanese ties it to the counter 個 with no space.
const LanguageTexts Languagecontroller::announce_wrong_try = {
    "Wrong try, {0} hearts left",
    "Essai raté, il reste {0} cœurs",
    "Falscher Versuch, noch {0} Herzen",
    "Intento fallido, quedan {0} corazones",
    "Tentativa errada, restam {0} corações",
    "Неверная попытка, осталось сердец: {0}",
    "Błędna próba, zostało serc: {0}",
    "Tentativo sbagliato, restano {0} cuori",
    "ניסיון שגוי, נותרו {0} לבבות",
    "محاولة خاطئة، تبقى {0} قلوب",
    "不正解、残りのハートは{0}個",
    "Percobaan salah, sisa {0} hati"};
// {0} follows a colon, so the text put in needs no inflection. French has a space before the
// colon, and Japanese uses the full-width ： with no space after it; code that fills the slot
// should not add its own.
const LanguageTexts Languagecontroller::announce_solved = {
    "Solved: {0}",    "Résolu : {0}", "Gelöst: {0}",     "Resuelto: {0}",
    "Resolvido: {0}", "Решено: {0}",  "Rozwiązane: {0}", "Risolto: {0}",
    "נפתר: {0}",      "تم الحل: {0}", "正解：{0}",       "Terpecahkan: {0}"};
// Speaks of the last letter only, one step back. That word is what sets the text apart from
// button_clear_letters, so a shorter translation must not drop it.
const LanguageTexts Languagecontroller::button_undo_letter = {
    "Undo last letter",         "Annuler la dernière lettre", "Letzten Buchstaben zurücknehmen",
    "Deshacer la última letra", "Desfazer a última letra",    "Отменить последнюю букву",
    "Cofnij ostatnią literę",   "Annulla l'ultima lettera",   "ביטול האות האחרונה",
    "تراجع عن الحرف الأخير",    "最後の文字を取り消す",       "Batalkan huruf terakhir"};
// Plural and without a number, since it is about the letters as a whole. The button that takes
// back a single one is named in button_undo_letter.
const LanguageTexts Languagecontroller::button_clear_letters = {
    "Clear letters", "Effacer les lettres", "Buchstaben löschen", "Borrar letras",
    "Apagar letras", "Очистить буквы",      "Wyczyść litery",     "Cancella le lettere",
    "ניקוי האותיות", "مسح الحروف",          "文字を消去",         "Hapus huruf"};
// Counted again in settings_statistics_hints_used, where German has TIPPS and Spanish PISTAS; a
// new word for the hint here should be carried over to that label.
const LanguageTexts Languagecontroller::button_hint = {
    "Hint",       "Indice",       "Tipp", "Pista", "Dica",   "Подсказка",
    "Podpowiedź", "Suggerimento", "רמז",  "تلميح", "ヒント", "Petunjuk"};
// Hebrew, Arabic and Japanese use a noun (sharing) where the European cells have a verb, so a
// sentence cannot be built around this text in the same way for each language.
const LanguageTexts Languagecontroller::button_share = {
    "Share",      "Partager",  "Teilen", "Compartir", "Compartilhar", "Поделиться",
    "Udostępnij", "Condividi", "שיתוף",  "مشاركة",    "共有",         "Bagikan"};
// Only the first letter is a capital, as in the other button_ rows, whereas the luckyspin_ rows
// are typed in capitals. The case is part of the text and shows which group a row belongs to.
const LanguageTexts Languagecontroller::button_lucky_wheel = {
    "Lucky wheel",   "Roue de la chance", "Glücksrad",          "Rueda de la suerte",
    "Roda da sorte", "Колесо удачи",      "Koło fortuny",       "Ruota della fortuna",
    "גלגל המזל",     "عجلة الحظ",         "ラッキールーレット", "Roda keberuntungan"};
// Close to watch_video_title, which is in capitals, but a key of its own: a change to one leaves
// the other as it is.
const LanguageTexts Languagecontroller::button_watch_video = {
    "Watch a video",       "Regarder une vidéo", "Video ansehen", "Ver un vídeo",
    "Assistir a um vídeo", "Смотреть видео",     "Obejrzyj film", "Guarda un video",
    "צפייה בסרטון",        "شاهد فيديو",         "動画を見る",    "Tonton video"};
// A yes-or-no question: settings_reset_game_reset_button agrees and settings_reset_game_no_button
// declines. A new wording has to stay a question that RESET answers with yes, or the two buttons
// would swap their meaning.
const LanguageTexts Languagecontroller::settings_reset_game_description = {
    "ARE YOU SURE YOU WANT TO RESET THE GAME?",
    "VOULEZ-VOUS VRAIMENT RÉINITIALISER LE JEU?",
    "MÖCHTEN SIE DAS SPIEL WIRKLICH ZURÜCKSETZEN?",
    "¿SEGURO QUE QUIERES REINICIAR EL JUEGO?",
    "TEM CERTEZA DE QUE DESEJA REINICIAR O JOGO?",
    "ВЫ УВЕРЕНЫ, ЧТО ХОТИТЕ СБРОСИТЬ ИГРУ?",
    "CZY NA PEWNO CHCESZ ZRESETOWAĆ GRĘ?",
    "SEI SICURO DI VOLER RESETTARE IL GIOCO?",
    "האם אתם בטוחים שברצונכם לאפס את המשחק?",
    "هل أنت متأكد أنك تريد إعادة ضبط اللعبة؟",
    "本当にゲームをリセットしますか？",
    "APAKAH KAMU YAKIN INGIN MENGATUR ULANG GAME?"};
// Repeats the verb of the question instead of saying yes, so the button tells what it does even to
// a player who skipped the text above it.
const LanguageTexts Languagecontroller::settings_reset_game_reset_button = {
    "RESET",   "RÉINITIALISER", "ZURÜCKSETZEN", "REINICIAR", "REINICIAR", "СБРОСИТЬ",
    "RESETUJ", "RESETTA",       "איפוס",        "إعادة ضبط", "リセット",  "ATUR ULANG"};
// Not interchangeable with rate_us_button_no: Spanish says VOLVER, go back, and Russian has a
// wording of its own, СПАСИБО, НЕ НАДО.
const LanguageTexts Languagecontroller::settings_reset_game_no_button = {
    "NO THANKS",     "NON MERCI", "NEIN DANKE", "VOLVER",  "NÃO, OBRIGADO", "СПАСИБО, НЕ НАДО",
    "NIE, DZIĘKUJĘ", "NO GRAZIE", "לא, תודה",   "ًلا شكرا", "結構です",      "TIDAK, TERIMA KASIH"};
// Names the sending side of a transfer: the progress is here and goes elsewhere.
// transfer_have_code_title names the receiving side, so the two must not sound alike.
const LanguageTexts Languagecontroller::transfer_move_title = {
    "MOVE MY PROGRESS",         "TRANSFÉRER MA PROGRESSION",
    "FORTSCHRITT ÜBERTRAGEN",   "TRASLADAR MI PROGRESO",
    "TRANSFERIR MEU PROGRESSO", "ПЕРЕНЕСТИ ПРОГРЕСС",
    "PRZENIEŚ MÓJ POSTĘP",      "TRASFERISCI I MIEI PROGRESSI",
    "העברת ההתקדמות שלי",       "نقل تقدمي",
    "進行状況を移す",           "PINDAHKAN PROGRES SAYA"};
// Said by the player, in the first person (J'AI, TENGO, MAM), like MY in transfer_move_title. The
// other transfer texts speak to the player instead, so keep the person when rewording.
const LanguageTexts Languagecontroller::transfer_have_code_title = {
    "I HAVE A CODE",   "J'AI UN CODE",         "ICH HABE EINEN CODE",
    "TENGO UN CÓDIGO", "TENHO UM CÓDIGO",      "У МЕНЯ ЕСТЬ КОД",
    "MAM KOD",         "HO UN CODICE",         "יש לי קוד",
    "لدي رمز",         "コードを持っています", "SAYA PUNYA KODE"};
// Ends in dots in each cell because the code is not there yet, the same sign of waiting that
// transfer_checking and loading_splash_screen use.
const LanguageTexts Languagecontroller::transfer_getting_code = {
    "Getting your code...",    "Obtention de votre code...", "Dein Code wird geholt...",
    "Obteniendo tu código...", "Obtendo seu código...",      "Получаем ваш код...",
    "Pobieranie kodu...",      "Recupero del codice...",     "מקבלים את הקוד שלך...",
    "جار الحصول على رمزك...",  "コードを取得しています...",  "Mengambil kode kamu..."};
// The lifetime is typed into the text: a change from 24 hours has to be made in each cell. Hebrew
// says יממה, a day and a night, in place of the number, so a search for 24 misses that cell. The
// single use promised here is what transfer_used_code refers to.
const LanguageTexts Languagecontroller::transfer_code_explain = {
    "Enter this code on your other device within 24 hours. It works once.",
    "Saisissez ce code sur votre autre appareil dans les 24 heures. Il ne sert qu'une fois.",
    "Gib diesen Code innerhalb von 24 Stunden auf deinem anderen Gerät ein. Er gilt nur einmal.",
    "Introduce este código en tu otro dispositivo en 24 horas. Solo funciona una vez.",
    "Digite este código no seu outro aparelho em até 24 horas. Ele funciona uma vez.",
    "Введите этот код на другом устройстве в течение 24 часов. Он действует один раз.",
    "Wpisz ten kod na drugim urządzeniu w ciągu 24 godzin. Działa tylko raz.",
    "Inserisci questo codice sull'altro dispositivo entro 24 ore. Funziona una sola volta.",
    "הזינו את הקוד במכשיר השני בתוך יממה. הוא פועל פעם אחת.",
    "أدخل هذا الرمز على جهازك الآخر خلال 24 ساعة. يعمل مرة واحدة.",
    "24時間以内にもう一方の端末でこのコードを入力してください。使えるのは1回だけです。",
    "Masukkan kode ini di perangkat lain dalam 24 jam. Kode hanya berlaku sekali."};
// Shares its stem with transfer_copied in each language (COPIER and COPIÉ, SALIN and DISALIN), so
// the two read as one action before and after. Reword them as a pair.
const LanguageTexts Languagecontroller::transfer_copy = {
    "COPY",   "COPIER", "KOPIEREN", "COPIAR", "COPIAR", "КОПИРОВАТЬ",
    "KOPIUJ", "COPIA",  "העתקה",    "نسخ",    "コピー", "SALIN"};
// Reports that the copy is done and asks for nothing more. share_copied adds the request to paste,
// which would be out of place for a code that is typed in elsewhere.
const LanguageTexts Languagecontroller::transfer_copied = {
    "COPIED",     "COPIÉ",   "KOPIERT", "COPIADO",  "COPIADO",        "СКОПИРОВАНО",
    "SKOPIOWANO", "COPIATO", "הועתק",   "تم النسخ", "コピーしました", "DISALIN"};
// The mirror of transfer_code_explain: there the code goes to the other device, here it comes from
// it. Mixing up the direction would send the player to the wrong device.
const LanguageTexts Languagecontroller::transfer_enter_code = {
    "Enter the code from your other device.",
    "Saisissez le code de votre autre appareil.",
    "Gib den Code von deinem anderen Gerät ein.",
    "Introduce el código de tu otro dispositivo.",
    "Digite o código do seu outro aparelho.",
    "Введите код с другого устройства.",
    "Wpisz kod z drugiego urządzenia.",
    "Inserisci il codice dell'altro dispositivo.",
    "הזינו את הקוד מהמכשיר השני.",
    "أدخل الرمز من جهازك الآخر.",
    "もう一方の端末のコードを入力してください。",
    "Masukkan kode dari perangkat lain."};
// German, Polish and Japanese (WEITER, DALEJ, 次へ) have the same text in next_button, but the other
// nine cells differ, so the two keys cannot be merged.
const LanguageTexts Languagecontroller::transfer_continue = {
    "CONTINUE", "CONTINUER", "WEITER", "CONTINUAR", "CONTINUAR", "ПРОДОЛЖИТЬ",
    "DALEJ",    "CONTINUA",  "המשך",   "متابعة",    "次へ",      "LANJUT"};
// Promises no outcome, since the check is still running. A wrong, an expired and a used code each
// have a text of their own to follow it.
const LanguageTexts Languagecontroller::transfer_checking = {
    "Checking the code...",     "Vérification du code...",   "Code wird geprüft...",
    "Comprobando el código...", "Verificando o código...",   "Проверяем код...",
    "Sprawdzanie kodu...",      "Verifica del codice...",    "בודקים את הקוד...",
    "جار التحقق من الرمز...",   "コードを確認しています...", "Memeriksa kode..."};
// Asks the player to look at the code and try again, because a typing slip can be mended. An
// expired or used code cannot, which is why those texts ask for a new code instead.
const LanguageTexts Languagecontroller::transfer_wrong_code = {
    "This code is not right. Check it and try again.",
    "Ce code n'est pas correct. Vérifiez-le et réessayez.",
    "Dieser Code stimmt nicht. Prüfe ihn und versuche es erneut.",
    "Este código no es correcto. Revísalo e inténtalo de nuevo.",
    "Este código não está certo. Confira e tente de novo.",
    "Этот код неверен. Проверьте его и попробуйте снова.",
    "Ten kod jest nieprawidłowy. Sprawdź go i spróbuj ponownie.",
    "Questo codice non è corretto. Controllalo e riprova.",
    "הקוד הזה שגוי. בדקו אותו ונסו שוב.",
    "هذا الرمز غير صحيح. تحقق منه وحاول مرة أخرى.",
    "このコードは正しくありません。確認してもう一度お試しください。",
    "Kode ini salah. Periksa lalu coba lagi."};
// Trying again would not help here, so the text sends the player back to the other device for a
// new code. It belongs with the 24 hours named in transfer_code_explain.
const LanguageTexts Languagecontroller::transfer_expired_code = {
    "This code has expired. Make a new one on your other device.",
    "Ce code a expiré. Créez-en un nouveau sur votre autre appareil.",
    "Dieser Code ist abgelaufen. Erstelle auf deinem anderen Gerät einen neuen.",
    "Este código ha caducado. Crea uno nuevo en tu otro dispositivo.",
    "Este código expirou. Crie um novo no seu outro aparelho.",
    "Срок действия кода истёк. Создайте новый на другом устройстве.",
    "Ten kod wygasł. Utwórz nowy na drugim urządzeniu.",
    "Questo codice è scaduto. Creane uno nuovo sull'altro dispositivo.",
    "תוקף הקוד פג. צרו קוד חדש במכשיר השני.",
    "انتهت صلاحية هذا الرمز. أنشئ رمزا جديدا على جهازك الآخر.",
    "このコードは期限切れです。もう一方の端末で新しいコードを作成してください。",
    "Kode ini sudah kedaluwarsa. Buat kode baru di perangkat lain."};
// The second sentence is the same as in transfer_expired_code in each language; only the reason
// before it differs. Change that sentence in both rows, so that the same remedy keeps the same
// words.
const LanguageTexts Languagecontroller::transfer_used_code = {
    "This code has already been used. Make a new one on your other device.",
    "Ce code a déjà été utilisé. Créez-en un nouveau sur votre autre appareil.",
    "Dieser Code wurde schon benutzt. Erstelle auf deinem anderen Gerät einen neuen.",
    "Este código ya se ha usado. Crea uno nuevo en tu otro dispositivo.",
    "Este código já foi usado. Crie um novo no seu outro aparelho.",
    "Этот код уже использован. Создайте новый на другом устройстве.",
    "Ten kod został już użyty. Utwórz nowy na drugim urządzeniu.",
    "Questo codice è già stato usato. Creane uno nuovo sull'altro dispositivo.",
    "כבר השתמשו בקוד הזה. צרו קוד חדש במכשיר השני.",
    "تم استخدام هذا الرمز من قبل. أنشئ رمزا جديدا على جهازك الآخر.",
    "このコードは使用済みです。もう一方の端末で新しいコードを作成してください。",
    "Kode ini sudah dipakai. Buat kode baru di perangkat lain."};
// The wait of one minute is part of the text, as a word in most cells and as 1分 in Japanese. A
// longer wait would need the plural in many languages, not just another number.
const LanguageTexts Languagecontroller::transfer_too_many = {
    "Too many tries. Wait a minute and try again.",
    "Trop d'essais. Attendez une minute et réessayez.",
    "Zu viele Versuche. Warte eine Minute und versuche es erneut.",
    "Demasiados intentos. Espera un minuto e inténtalo de nuevo.",
    "Tentativas demais. Espere um minuto e tente de novo.",
    "Слишком много попыток. Подождите минуту и попробуйте снова.",
    "Zbyt wiele prób. Odczekaj minutę i spróbuj ponownie.",
    "Troppi tentativi. Aspetta un minuto e riprova.",
    "יותר מדי ניסיונות. חכו דקה ונסו שוב.",
    "محاولات كثيرة جدا. انتظر دقيقة وحاول مرة أخرى.",
    "試行回数が多すぎます。1分待ってからもう一度お試しください。",
    "Terlalu banyak percobaan. Tunggu semenit lalu coba lagi."};
// Names the server first and the player's connection second, as the cause may be on either side.
// no_internet_description speaks of the connection alone and so does not say the same.
const LanguageTexts Languagecontroller::transfer_no_connection = {
    "Could not reach the server. Check your connection and try again.",
    "Impossible de joindre le serveur. Vérifiez votre connexion et réessayez.",
    "Der Server ist nicht erreichbar. Prüfe deine Verbindung und versuche es erneut.",
    "No se pudo conectar con el servidor. Revisa tu conexión e inténtalo de nuevo.",
    "Não foi possível falar com o servidor. Verifique sua conexão e tente de novo.",
    "Не удалось связаться с сервером. Проверьте подключение и попробуйте снова.",
    "Nie udało się połączyć z serwerem. Sprawdź połączenie i spróbuj ponownie.",
    "Impossibile raggiungere il server. Controlla la connessione e riprova.",
    "אין קשר לשרת. בדקו את החיבור ונסו שוב.",
    "تعذر الوصول إلى الخادم. تحقق من اتصالك وحاول مرة أخرى.",
    "サーバーに接続できませんでした。接続を確認してもう一度お試しください。",
    "Tidak dapat terhubung ke server. Periksa koneksi lalu coba lagi."};
// Names both sides and the direction: what is on this device gives way to what comes with the
// code. Turned round, the sentence would make transfer_replace and transfer_keep mean the
// opposite.
const LanguageTexts Languagecontroller::transfer_confirm = {
    "Replace the progress on this device with the one from the code?",
    "Remplacer la progression de cet appareil par celle du code ?",
    "Den Fortschritt auf diesem Gerät durch den aus dem Code ersetzen?",
    "¿Sustituir el progreso de este dispositivo por el del código?",
    "Substituir o progresso deste aparelho pelo do código?",
    "Заменить прогресс на этом устройстве прогрессом из кода?",
    "Zastąpić postęp na tym urządzeniu postępem z kodu?",
    "Sostituire i progressi di questo dispositivo con quelli del codice?",
    "להחליף את ההתקדמות במכשיר הזה בזו שמהקוד?",
    "هل تريد استبدال التقدم على هذا الجهاز بالتقدم من الرمز؟",
    "この端末の進行状況をコードの進行状況に置き換えますか？",
    "Ganti progres di perangkat ini dengan progres dari kode?"};
// A label without a verb, the counterpart of transfer_from_code. It uses the same word for device
// as transfer_confirm (APPAREIL, GERÄT, APARELHO), so the player can match the label to the
// question.
const LanguageTexts Languagecontroller::transfer_this_device = {
    "THIS DEVICE",   "CET APPAREIL",   "DIESES GERÄT",  "ESTE DISPOSITIVO",
    "ESTE APARELHO", "ЭТО УСТРОЙСТВО", "TO URZĄDZENIE", "QUESTO DISPOSITIVO",
    "המכשיר הזה",    "هذا الجهاز",     "この端末",      "PERANGKAT INI"};
// The preposition is part of the cell and often merged with the article (DU, DEL, DO, DAL), so the
// text cannot be joined to another preposition or reused as a plain word for code.
const LanguageTexts Languagecontroller::transfer_from_code = {
    "FROM THE CODE", "DU CODE",    "AUS DEM CODE", "DEL CÓDIGO", "DO CÓDIGO",  "ИЗ КОДА",
    "Z KODU",        "DAL CODICE", "מהקוד",        "من الرمز",   "コードから", "DARI KODE"};
// A label without a number. In Russian and Polish the noun changes after many numbers (звёзды, but
// 5 звёзд), so a figure fits beside this text, not in front of it as one phrase.
const LanguageTexts Languagecontroller::transfer_stars = {
    "Stars",    "Étoiles", "Sterne", "Estrellas", "Estrelas", "Звёзды",
    "Gwiazdki", "Stelle",  "כוכבים", "النجوم",    "スター",   "Bintang"};
// Nominative plural, for use as a label. After a number Russian needs another form:
// watch_video_description has 25 БЕСПЛАТНЫХ МОНЕТ, not Монеты.
const LanguageTexts Languagecontroller::transfer_coins = {"Coins",  "Pièces",  "Münzen", "Monedas",
                                                          "Moedas", "Монеты",  "Monety", "Monete",
                                                          "מטבעות", "العملات", "コイン", "Koin"};
// Says questions as well as solved, because the label has to be understood without a heading.
// settings_statistics_solved is the bare participle and leans on the label for the total.
const LanguageTexts Languagecontroller::transfer_solved = {
    "Solved questions",     "Questions résolues", "Gelöste Fragen",     "Preguntas resueltas",
    "Perguntas resolvidas", "Решённые вопросы",   "Rozwiązane pytania", "Domande risolte",
    "שאלות שנפתרו",         "الأسئلة المحلولة",   "解いた問題",         "Pertanyaan terjawab"};
// Takes up the verb of transfer_confirm, so the button repeats what will happen to the progress on
// this device. Change the verb in both rows or in neither.
const LanguageTexts Languagecontroller::transfer_replace = {
    "REPLACE", "REMPLACER",   "ERSETZEN", "SUSTITUIR", "SUBSTITUIR", "ЗАМЕНИТЬ",
    "ZASTĄP",  "SOSTITUISCI", "החלפה",    "استبدال",   "置き換える", "GANTI"};
// The pronoun agrees with the word for progress in transfer_confirm: LA MIENNE for progression, EL
// MÍO for progreso, I MIEI for the plural progressi. Another noun there may need another form
// here.
const LanguageTexts Languagecontroller::transfer_keep = {
    "KEEP MINE",     "GARDER LA MIENNE",  "MEINEN BEHALTEN", "CONSERVAR EL MÍO",
    "MANTER O MEU",  "ОСТАВИТЬ МОЙ",      "ZACHOWAJ MÓJ",    "TIENI I MIEI",
    "להשאיר את שלי", "الإبقاء على تقدمي", "今のままにする",  "SIMPAN MILIK SAYA"};
// Differs from no_internet_try_again in Portuguese, Arabic and Japanese, so those two rows are not
// copies of each other, though the English is the same.
const LanguageTexts Languagecontroller::transfer_try_again = {
    "TRY AGAIN",      "RÉESSAYER",     "ERNEUT VERSUCHEN", "REINTENTAR",
    "TENTAR DE NOVO", "ПОВТОРИТЬ",     "SPRÓBUJ PONOWNIE", "RIPROVA",
    "נסו שוב",        "حاول مرة أخرى", "もう一度",         "COBA LAGI"};
// By its wording the whole of which settings_statistics_solved and settings_statistics_unsolved
// are the parts. It carries the noun for them, which is why they can do without it.
const LanguageTexts Languagecontroller::settings_statistics_total_questions = {
    "TOTAL QUESTIONS",    "TOTAL DES QUESTIONS", "FRAGEN INSGESAMT",  "PREGUNTAS TOTALES",
    "TOTAL DE PERGUNTAS", "ВСЕГО ВОПРОСОВ",      "WSZYSTKIE PYTANIA", "DOMANDE TOTALI",
    "סך כל השאלות",       "إجمالي الأسئلة",      "問題の総数",        "TOTAL PERTANYAAN"};
// RÉSOLUES, RESUELTAS, RESOLVIDAS and RISOLTE are feminine plural, to agree with the word for
// questions in settings_statistics_total_questions. Beside a masculine noun they would have to
// change.
const LanguageTexts Languagecontroller::settings_statistics_solved = {
    "SOLVED",     "RÉSOLUES", "GELÖST", "RESUELTAS", "RESOLVIDAS", "РЕШЕНО",
    "ROZWIĄZANE", "RISOLTE",  "נפתרו",  "المحلولة",  "正解",       "TERJAWAB"};
// The negative of settings_statistics_solved, with the same feminine plural in French, Portuguese
// and Italian. Spanish SIN RESOLVER uses an infinitive and so needs no agreement.
const LanguageTexts Languagecontroller::settings_statistics_unsolved = {
    "UNSOLVED",       "NON RÉSOLUES", "UNGELÖST",      "SIN RESOLVER",
    "NÃO RESOLVIDAS", "НЕ РЕШЕНО",    "NIEROZWIĄZANE", "NON RISOLTE",
    "לא נפתרו",       "غير المحلولة", "未解決",        "BELUM TERJAWAB"};
// The cell has neither a {0} slot nor a percent sign, so a figure and its sign have to come from
// the code that shows the label.
const LanguageTexts Languagecontroller::settings_statistics_game_progress = {
    "GAME PROGRESS",     "PROGRESSION DU JEU", "SPIELFORTSCHRITT", "PROGRESO DEL JUEGO",
    "PROGRESSO DO JOGO", "ПРОГРЕСС ИГРЫ",      "POSTĘP GRY",       "PROGRESSI DI GIOCO",
    "התקדמות במשחק",     "تقدم اللعبة",        "ゲームの進行状況", "PROGRES GAME"};
// Russian puts the participle first and the noun in the genitive plural (ИСПОЛЬЗОВАНО ПОДСКАЗОК),
// a form meant to go with a count. As a plain name for hints, button_hint has the right form.
const LanguageTexts Languagecontroller::settings_statistics_hints_used = {
    "TOTAL HINTS USED", "INDICES UTILISÉS",       "BENUTZTE TIPPS",    "PISTAS USADAS",
    "DICAS USADAS",     "ИСПОЛЬЗОВАНО ПОДСКАЗОК", "UŻYTE PODPOWIEDZI", "INDIZI USATI",
    "רמזים שנוצלו",     "التلميحات المستخدمة",    "使ったヒントの数",  "TOTAL PETUNJUK DIPAKAI"};
// Speaks of attempts, not of questions: by this wording several wrong tries at one question count
// separately, so the figure beside it may exceed the number of questions.
const LanguageTexts Languagecontroller::settings_statistics_fails = {
    "FAILED ATTEMPTS",     "TENTATIVES RATÉES", "FEHLVERSUCHE",   "INTENTOS FALLIDOS",
    "TENTATIVAS FALHADAS", "НЕУДАЧНЫЕ ПОПЫТКИ", "NIEUDANE PRÓBY", "TENTATIVI FALLITI",
    "ניסיונות כושלים",     "المحاولات الفاشلة", "失敗した回数",   "PERCOBAAN GAGAL"};
// Plural, for a count of levels, while level_completed_title reports a single one. Indonesian does
// not mark the plural here, so both rows read LEVEL SELESAI in that column.
const LanguageTexts Languagecontroller::settings_statistics_levels_completed = {
    "LEVELS COMPLETED",  "NIVEAUX TERMINÉS",   "ABGESCHLOSSENE LEVEL", "NIVELES COMPLETADOS",
    "NÍVEIS CONCLUÍDOS", "ПРОЙДЕНО УРОВНЕЙ",   "UKOŃCZONE POZIOMY",    "LIVELLI COMPLETATI",
    "שלבים שהושלמו",     "المستويات المكتملة", "クリアしたレベル",     "LEVEL SELESAI"};
// Spanish VOLVER also stands in settings_reset_game_no_button. The keys are still separate,
// because the other languages refuse an offer there and go back here.
const LanguageTexts Languagecontroller::settings_statistics_back_button = {
    "BACK",   "RETOUR",   "ZURÜCK", "VOLVER", "VOLTAR", "НАЗАД",
    "WSTECZ", "INDIETRO", "חזרה",   "رجوع",   "戻る",   "KEMBALI"};
// A single word in each cell, telling the player to act. The name of the wheel is in
// button_lucky_wheel, so this text does not need to explain what turns.
const LanguageTexts Languagecontroller::luckyspin_spin_title = {
    "SPIN",   "TOURNER", "DREHEN", "GIRAR", "GIRAR", "КРУТИТЬ",
    "ZAKRĘĆ", "GIRA",    "סובבו",  "أدر",   "回す",  "PUTAR"};
// The English cell ends in a space, which counts when it is compared or joined. German and Russian
// have nouns here (NACHFÜLLUNG, ПОПОЛНЕНИЕ) and verbs in out_of_hearts_refill_button, so the rows
// are not interchangeable.
const LanguageTexts Languagecontroller::luckyspin_refill_hearts = {
    "REFILL ", "RECHARGER", "NACHFÜLLUNG", "RECARGAR",    "REABASTECER", "ПОПОЛНЕНИЕ",
    "SERCA",   "RICARICA",  "מילוי מחדש",  "اعادة تعبئه", "補充",        "ISI ULANG"};
// Ends in a colon because a time is to follow. The colon belongs to the cell: Japanese uses the
// full-width ：, so code that added its own would double it.
const LanguageTexts Languagecontroller::luckyspin_free_spin_in = {
    "FREE SPIN IN:",    "TOUR GRATUIT DANS:", "GRATIS-DREHUNG IN:", "GIRO GRATIS EN:",
    "GIRO GRÁTIS EM:",  "БЕСПЛАТНО ЧЕРЕЗ:",   "DARMOWY OBRÓT ZA:",  "GIRO GRATIS TRA:",
    "סיבוב חינם בעוד:", "لفة مجانية بعد:",    "無料スピンまで：",   "PUTARAN GRATIS DALAM:"};
// The word alone, with no slot for a number; one has to be set beside it. English, German and
// Indonesian share LEVEL, so this text does not tell those three languages apart.
const LanguageTexts Languagecontroller::level_title = {"LEVEL", "NIVEAU",  "LEVEL",  "NIVEL",
                                                       "NÍVEL", "УРОВЕНЬ", "POZIOM", "LIVELLO",
                                                       "שלב",   "مستوى",   "レベル", "LEVEL"};
// Russian ПРОЙДЕН is masculine, to agree with УРОВЕНЬ in level_title. The English cell ends in a
// space, which has to be counted when the text is compared or joined to another.
const LanguageTexts Languagecontroller::level_progress_done = {
    "DONE ",     "TERMINÉ",    "FERTIG", "COMPLETADO", "CONCLUÍDO", "ПРОЙДЕН",
    "UKOŃCZONO", "COMPLETATO", "הושלם",  "مكتمل",      "クリア",    "SELESAI"};
// A label for a time, with the colon in the cell. It is the shorter form of
// out_of_hearts_time_to_next; where the two differ, the longer one says time or in (DANS, IN, EN).
const LanguageTexts Languagecontroller::hearts_next_life = {
    "NEXT LIFE:",    "PROCHAINE VIE:",   "NÄCHSTES LEBEN:", "PRÓXIMA VIDA:",
    "PRÓXIMA VIDA:", "СЛЕДУЮЩАЯ ЖИЗНЬ:", "NASTĘPNE ŻYCIE:", "PROSSIMA VITA:",
    "החיים הבאים:",  "الحياة التالية:",  "次のライフ：",    "NYAWA BERIKUTNYA:"};
// Describes a state and asks for nothing. The order to fill up is a text of its own,
// out_of_hearts_refill_button: VOLL here, AUFFÜLLEN there.
const LanguageTexts Languagecontroller::hearts_full = {"FULL",  "PLEIN", "VOLL",   "LLENO",
                                                       "CHEIO", "ПОЛНО", "PEŁNE",  "PIENO",
                                                       "מלא",   "ممتلئ", "満タン", "PENUH"};
// Without a mark at the end, as a heading. In Hebrew and Arabic the text is that of
// invite_friends_first_stage less its exclamation mark, so a change to one of them usually
// concerns both.
const LanguageTexts Languagecontroller::invite_friends_title = {
    "INVITE FRIENDS",  "INVITER DES AMIS",  "FREUNDE EINLADEN", "INVITAR AMIGOS",
    "CONVIDAR AMIGOS", "ПРИГЛАСИТЬ ДРУЗЕЙ", "ZAPROŚ ZNAJOMYCH", "INVITA AMICI",
    "הזמינו חברים",    "ادع أصدقاءك",       "友達を招待",       "UNDANG TEMAN"};
// The first of three texts that read on from one another: invite, a friend has joined, fill the
// bar and win. Each has to make sense as a step, so keep them in that order of ideas.
const LanguageTexts Languagecontroller::invite_friends_first_stage = {
    "INVITE FRIENDS!",       "INVITEZ VOS AMIS!",    "LADEN SIE FREUNDE EIN!",
    "¡INVITA A TUS AMIGOS!", "CONVIDE SEUS AMIGOS!", "ПРИГЛАШАЙТЕ ДРУЗЕЙ!",
    "ZAPROŚ ZNAJOMYCH!",     "INVITA I TUOI AMICI!", "הזמינו חברים!",
    "ادع أصدقاءك!",          "友達を招待しよう！",   "UNDANG TEMAN!"};
// Tells of one friend, in the past tense. invite_friends_friends_joined is the plural with a colon
// for a count, so this row would not fit beside a number.
const LanguageTexts Languagecontroller::invite_friends_second_stage = {
    "FRIEND JOINED",   "UN AMI A REJOINT",   "FREUND BEIGETRETEN", "UN AMIGO SE UNIÓ",
    "UM AMIGO ENTROU", "ДРУГ ПРИСОЕДИНИЛСЯ", "ZNAJOMY DOŁĄCZYŁ",   "UN AMICO SI È UNITO",
    "חבר הצטרף",       "انضم صديق",          "友達が参加",         "TEMAN BERGABUNG"};
// Gives the condition before the reward. French and German use the polite form (REMPLISSEZ, FÜLLEN
// SIE), as invite_friends_first_stage does; a change of address in one stage should be made in
// both.
const LanguageTexts Languagecontroller::invite_friends_third_stage = {
    "FILL THE BAR, WIN REWARDS!",
    "REMPLISSEZ LA BARRE, GAGNEZ DES RÉCOMPENSES!",
    "FÜLLEN SIE DEN BALKEN, GEWINNEN SIE BELOHNUNGEN!",
    "¡LLENA LA BARRA Y GANA PREMIOS!",
    "ENCHA A BARRA E GANHE PRÊMIOS!",
    "ЗАПОЛНИТЕ ШКАЛУ И ПОЛУЧИТЕ НАГРАДЫ!",
    "NAPEŁNIJ PASEK, ZDOBĄDŹ NAGRODY!",
    "RIEMPI LA BARRA, VINCI PREMI!",
    "מלאו את הפס וזכו בפרסים!",
    "املأ الشريط واربح المكافآت!",
    "バーを満たして報酬をゲット！",
    "PENUHI BAR, MENANGKAN HADIAH!"};
// A label for a count, plural and with its own colon, full-width in Japanese. The number is not
// part of the cell, so there is no slot to fill.
const LanguageTexts Languagecontroller::invite_friends_friends_joined = {
    "FRIENDS JOINED:",      "AMIS INSCRITS:",         "BEIGETRETENE FREUNDE:", "AMIGOS UNIDOS:",
    "AMIGOS QUE ENTRARAM:", "ПРИСОЕДИНИЛОСЬ ДРУЗЕЙ:", "DOŁĄCZYLI ZNAJOMI:",    "AMICI UNITI:",
    "חברים שהצטרפו:",       "الأصدقاء المنضمون:",     "参加した友達：",        "TEMAN BERGABUNG:"};
// The bonus is for each new player, not for each invitation sent. The word new is in each cell and
// has to stay, or the text would promise more than it does now.
const LanguageTexts Languagecontroller::invite_friends_extra = {
    "EXTRA FOR EVERY NEW PLAYER",     "BONUS POUR CHAQUE NOUVEAU JOUEUR",
    "EXTRA FÜR JEDEN NEUEN SPIELER",  "EXTRA POR CADA JUGADOR NUEVO",
    "EXTRA PARA CADA NOVO JOGADOR",   "БОНУС ЗА КАЖДОГО НОВОГО ИГРОКА",
    "BONUS ZA KAŻDEGO NOWEGO GRACZA", "EXTRA PER OGNI NUOVO GIOCATORE",
    "בונוס על כל שחקן חדש",           "مكافأة إضافية لكل لاعب جديد",
    "新しいプレイヤーごとにボーナス", "BONUS UNTUK SETIAP PEMAIN BARU"};
// Hebrew and Arabic use the noun (invitation) and the other cells a verb form, so the texts are
// equal in use but not in grammar; do not build a longer phrase from them.
const LanguageTexts Languagecontroller::invite_friends_invite_button = {
    "INVITE", "INVITER", "EINLADEN", "INVITAR", "CONVIDAR", "ПРИГЛАСИТЬ",
    "ZAPROŚ", "INVITA",  "הזמנה",    "دعوة",    "招待する", "UNDANG"};
// Each cell ends in an arrow that points at whatever is put after it, so nothing else should
// follow the arrow inside the cell. Japanese sets the game's name in 『』, the other languages in
// single quotes.
const LanguageTexts Languagecontroller::invite_friends_dynamiclink_invitation = {
    "Come play 'Marbleth' With me :) -->",      "Viens jouer à 'Marbleth' avec moi :) -->",
    "Komm und spiel 'Marbleth' mit mir :) -->", "Ven a jugar a 'Marbleth' conmigo :) -->",
    "Venha jogar 'Marbleth' comigo :) -->",     "Давай играть в 'Marbleth' вместе :) -->",
    "Zagraj ze mną w 'Marbleth' :) -->",        "Vieni a giocare a 'Marbleth' con me :) -->",
    "בואו לשחק איתי 'Marbleth' :) -->",         "تعال العب 'Marbleth' معي :) -->",
    "一緒に『Marbleth』で遊ぼう :) -->",        "Ayo main 'Marbleth' bersamaku :) -->"};
// Only states the fact; what to do about it is in no_internet_description and
// no_internet_try_again. Italian says that there is no connection, the same meaning without the
// word internet.
const LanguageTexts Languagecontroller::no_internet_title = {
    "NO INTERNET",  "PAS D'INTERNET", "KEIN INTERNET",        "SIN INTERNET",
    "SEM INTERNET", "НЕТ ИНТЕРНЕТА",  "BRAK INTERNETU",       "NESSUNA CONNESSIONE",
    "אין אינטרנט",  "لا يوجد إنترنت", "インターネット未接続", "TIDAK ADA INTERNET"};
// French and German use the polite address (VOTRE, IHRE), as other dialog texts in capitals do,
// while the notification rows say tu and du. A new text should follow the group it joins.
const LanguageTexts Languagecontroller::no_internet_description = {
    "PLEASE CHECK YOUR INTERNET CONNECTION",
    "VEUILLEZ VÉRIFIER VOTRE CONNEXION INTERNET",
    "BITTE PRÜFEN SIE IHRE INTERNETVERBINDUNG",
    "REVISA TU CONEXIÓN A INTERNET",
    "VERIFIQUE SUA CONEXÃO COM A INTERNET",
    "ПРОВЕРЬТЕ ПОДКЛЮЧЕНИЕ К ИНТЕРНЕТУ",
    "SPRAWDŹ POŁĄCZENIE Z INTERNETEM",
    "CONTROLLA LA TUA CONNESSIONE A INTERNET",
    "אנא בדקו את החיבור לאינטרנט",
    "يرجى التحقق من اتصالك بالإنترنت",
    "インターネット接続を確認してください",
    "SILAKAN PERIKSA KONEKSI INTERNET KAMU"};
// Cell for cell the same as no_ads_available_button, but nothing links the two: an edit here
// leaves the other row unchanged.
const LanguageTexts Languagecontroller::no_internet_try_again = {
    "TRY AGAIN",        "RÉESSAYER",  "ERNEUT VERSUCHEN", "REINTENTAR",
    "TENTAR NOVAMENTE", "ПОВТОРИТЬ",  "SPRÓBUJ PONOWNIE", "RIPROVA",
    "נסו שוב",          "حاول مجددا", "再試行",           "COBA LAGI"};
// Offers to open a level, where new_level_title reports that one has been opened. Japanese has
// レベル解除 in both rows, so in that column the text alone does not tell the two apart.
const LanguageTexts Languagecontroller::unlock_level_title = {
    "UNLOCK LEVEL",      "DÉBLOQUER LE NIVEAU", "LEVEL FREISCHALTEN", "DESBLOQUEAR NIVEL",
    "DESBLOQUEAR NÍVEL", "ОТКРЫТЬ УРОВЕНЬ",     "ODBLOKUJ POZIOM",    "SBLOCCA LIVELLO",
    "פתיחת שלב",         "فتح المستوى",         "レベル解除",         "BUKA LEVEL"};
// A clause of purpose, not a full sentence: it needs a text beside it that says what the player
// has to do. It says this level, so no level number is to be added.
const LanguageTexts Languagecontroller::unlock_level_description2 = {
    "TO UNLOCK THIS LEVEL",           "POUR DÉBLOQUER CE NIVEAU",
    "UM DIESES LEVEL FREIZUSCHALTEN", "PARA DESBLOQUEAR ESTE NIVEL",
    "PARA DESBLOQUEAR ESTE NÍVEL",    "ЧТОБЫ ОТКРЫТЬ ЭТОТ УРОВЕНЬ",
    "ABY ODBLOKOWAĆ TEN POZIOM",      "PER SBLOCCARE QUESTO LIVELLO",
    "כדי לפתוח את השלב הזה",          "لفتح هذا المستوى",
    "このレベルを解除するには",       "UNTUK MEMBUKA LEVEL INI"};
// Adds now to the offer of unlock_level_title in each language but French, which has the verb
// alone. The object is left out, so the button depends on the title to say what it opens.
const LanguageTexts Languagecontroller::unlock_level_unlock_now = {
    "UNLOCK NOW",        "DÉBLOQUER",      "JETZT FREISCHALTEN", "DESBLOQUEAR AHORA",
    "DESBLOQUEAR AGORA", "ОТКРЫТЬ СЕЙЧАС", "ODBLOKUJ TERAZ",     "SBLOCCA ORA",
    "פתחו עכשיו",        "افتح الآن",      "今すぐ解除",         "BUKA SEKARANG"};
// A question complete in itself. The request that follows it is split over rate_us_description1
// and rate_us_description2, so this cell should not begin that sentence.
const LanguageTexts Languagecontroller::rate_us_title = {
    "HAVING FUN?",        "VOUS VOUS AMUSEZ?",   "HABEN SIE SPASS?",
    "¿TE DIVIERTES?",     "ESTÁ SE DIVERTINDO?", "ВАМ НРАВИТСЯ?",
    "DOBRZE SIĘ BAWISZ?", "TI STAI DIVERTENDO?", "נהנים?",
    "هل تستمتع باللعب؟",  "楽しんでいますか？",  "SERU, KAN?"};
// The first half of one question that ends in rate_us_description2. German and Japanese need the
// verb last, so the game's name stands here for them (MÖCHTEN SIE MARBLETH, then BEWERTEN?), while
// the other languages have it in the second half. Edit the halves together.
const LanguageTexts Languagecontroller::rate_us_description1 = {
    "WOULD YOU LIKE TO RATE", "VOULEZ-VOUS NOTER", "MÖCHTEN SIE MARBLETH", "¿QUIERES CALIFICAR",
    "GOSTARIA DE AVALIAR",    "ХОТИТЕ ОЦЕНИТЬ",    "CZY CHCESZ OCENIĆ",    "VUOI VALUTARE",
    "תרצו לדרג את",           "هل تود تقييم",      "MARBLETHを",           "MAUKAH KAMU MENILAI"};
// The second half of the question, with its closing mark; the Spanish ¿ that belongs to it opens
// rate_us_description1. Hebrew and Arabic spell the game's name in their own script. Shown alone,
// most cells would be just the name and a question mark.
const LanguageTexts Languagecontroller::rate_us_description2 = {
    "MARBLETH?", "MARBLETH?", "BEWERTEN?", "MARBLETH?", "MARBLETH?",        "MARBLETH?",
    "MARBLETH?", "MARBLETH?", "מארבלת?",   "ماربليث؟",  "評価しませんか？", "MARBLETH?"};
// Equal to review_dialog_send except in English, which has SUBMIT here and SEND there. The two
// rows are separate, so a change in one has to be repeated if it is meant for both.
const LanguageTexts Languagecontroller::rate_us_button_submit = {
    "SUBMIT", "ENVOYER", "SENDEN", "ENVIAR", "ENVIAR", "ОТПРАВИТЬ",
    "WYŚLIJ", "INVIA",   "שליחה",  "إرسال",  "送信",   "KIRIM"};
// Cell for cell the same as level_completed_no and new_level_no. The refusal in
// settings_reset_game_no_button is worded differently in Spanish and Russian and is no copy of
// this one.
const LanguageTexts Languagecontroller::rate_us_button_no = {
    "NO THANKS",     "NON MERCI",    "NEIN DANKE",    "NO, GRACIAS",
    "NÃO, OBRIGADO", "НЕТ, СПАСИБО", "NIE, DZIĘKUJĘ", "NO GRAZIE",
    "לא, תודה",      "لا شكرا",      "結構です",      "TIDAK, TERIMA KASIH"};
// Speaks in the first person (NOTEZ-NOUS, CALIFÍCANOS), where review_dialog_title names the game
// instead. The two must not be joined, or the text would ask for a rating of two things.
const LanguageTexts Languagecontroller::rate_us_settings = {
    "RATE US",  "NOTEZ-NOUS", "BEWERTEN SIE UNS", "CALIFÍCANOS", "AVALIE-NOS", "ОЦЕНИТЕ НАС",
    "OCEŃ NAS", "VALUTACI",   "דרגו אותנו",       "قيمنا",       "評価する",   "BERI NILAI"};
// Hebrew and Arabic write the game's name in their own letters, with the spelling used in
// rate_us_description2. That also keeps a Latin word out of the Hebrew cell; a change of spelling
// has to reach both rows.
const LanguageTexts Languagecontroller::review_dialog_title = {
    "RATE MARBLETH",     "NOTEZ MARBLETH",   "MARBLETH BEWERTEN", "CALIFICA MARBLETH",
    "AVALIE O MARBLETH", "ОЦЕНИТЕ MARBLETH", "OCEŃ MARBLETH",     "VALUTA MARBLETH",
    "דרגו את מארבלת",    "قيّم ماربليث",      "MARBLETHを評価",    "NILAI MARBLETH"};
// The part in brackets tells the player that the comment may be left out, so it has to stay in
// each cell. Japanese sets it in full-width brackets, （任意）.
const LanguageTexts Languagecontroller::review_dialog_comment = {
    "Tell us more (optional)",          "Dites-nous en plus (facultatif)",
    "Erzähl uns mehr (optional)",       "Cuéntanos más (opcional)",
    "Conte-nos mais (opcional)",        "Расскажите подробнее (необязательно)",
    "Napisz coś więcej (opcjonalnie)",  "Raccontaci di più (facoltativo)",
    "ספרו לנו עוד (לא חובה)",           "أخبرنا المزيد (اختياري)",
    "ご意見をお聞かせください（任意）", "Ceritakan lebih lanjut (opsional)"};
// Only the English differs from rate_us_button_submit. An edit meant for the sending of a rating
// as such has to be made in both rows.
const LanguageTexts Languagecontroller::review_dialog_send = {
    "SEND",   "ENVOYER", "SENDEN", "ENVIAR", "ENVIAR", "ОТПРАВИТЬ",
    "WYŚLIJ", "INVIA",   "שליחה",  "إرسال",  "送信",   "KIRIM"};
// Puts the matter off and does not refuse it, unlike rate_us_button_no. A translation that says no
// would change what the player is told.
const LanguageTexts Languagecontroller::review_dialog_later = {
    "NOT NOW",   "PLUS TARD", "SPÄTER",   "AHORA NO", "AGORA NÃO", "НЕ СЕЙЧАС",
    "NIE TERAZ", "NON ORA",   "לא עכשיו", "ليس الآن", "あとで",    "NANTI SAJA"};
// The cells ask for a language, whatever the key says, and are the same as those of
// choose_language_title. Translate from the cells, not from the key.
const LanguageTexts Languagecontroller::choose_country_title = {
    "CHOOSE LANGUAGE",  "CHOISIR LA LANGUE", "SPRACHE WÄHLEN", "ELIGE EL IDIOMA",
    "ESCOLHA O IDIOMA", "ВЫБЕРИТЕ ЯЗЫК",     "WYBIERZ JĘZYK",  "SCEGLI LA LINGUA",
    "בחירת שפה",        "اختر اللغة",        "言語を選択",     "PILIH BAHASA"};
// The Russian OK is typed in Cyrillic letters, so comparing that cell with a Latin OK fails
// although the two look alike. Hebrew and Arabic use a word of their own.
const LanguageTexts Languagecontroller::choose_country_button = {
    "OK", "OK", "OK", "OK", "OK", "ОК", "OK", "OK", "אישור", "موافق", "OK", "OK"};
// A second row with the same cells as choose_country_title. Each key is looked up for itself, so a
// new wording has to be entered twice to stay the same.
const LanguageTexts Languagecontroller::choose_language_title = {
    "CHOOSE LANGUAGE",  "CHOISIR LA LANGUE", "SPRACHE WÄHLEN", "ELIGE EL IDIOMA",
    "ESCOLHA O IDIOMA", "ВЫБЕРИТЕ ЯЗЫК",     "WYBIERZ JĘZYK",  "SCEGLI LA LINGUA",
    "בחירת שפה",        "اختر اللغة",        "言語を選択",     "PILIH BAHASA"};
// Reports one level, in the singular. The plural for a count is
// settings_statistics_levels_completed; mixing up the rows would show only in languages that mark
// the plural.
const LanguageTexts Languagecontroller::level_completed_title = {
    "LEVEL COMPLETED", "NIVEAU TERMINÉ",  "LEVEL ABGESCHLOSSEN", "NIVEL COMPLETADO",
    "NÍVEL CONCLUÍDO", "УРОВЕНЬ ПРОЙДЕН", "POZIOM UKOŃCZONY",    "LIVELLO COMPLETATO",
    "השלב הושלם",      "اكتمل المستوى",   "レベルクリア",        "LEVEL SELESAI"};
// Cell for cell the same as notification_collect_popup_button. The verb means to take what was
// won, not to gather over time, which is how the stars in champions_quiz_locked_info are
// collected.
const LanguageTexts Languagecontroller::level_completed_claim_button = {
    "COLLECT", "RÉCUPÉRER", "EINSAMMELN", "RECOGER", "COLETAR",  "ЗАБРАТЬ",
    "ODBIERZ", "RISCUOTI",  "איסוף",      "اجمع",    "受け取る", "AMBIL"};
// The same refusal as rate_us_button_no and new_level_no in each cell; three keys, so a new
// wording has to be entered three times.
const LanguageTexts Languagecontroller::level_completed_no = {
    "NO THANKS",     "NON MERCI",    "NEIN DANKE",    "NO, GRACIAS",
    "NÃO, OBRIGADO", "НЕТ, СПАСИБО", "NIE, DZIĘKUJĘ", "NO GRAZIE",
    "לא, תודה",      "لا شكرا",      "結構です",      "TIDAK, TERIMA KASIH"};
// The cells speak of lives although the key says hearts, and hearts_next_life and
// out_of_hearts_video_button use the same word in each language. Keep to it, so the player does
// not take them for two things.
const LanguageTexts Languagecontroller::out_of_hearts_title = {
    "OUT OF LIVES", "PLUS DE VIES",      "KEINE LEBEN MEHR",   "SIN VIDAS",
    "SEM VIDAS",    "ЖИЗНИ ЗАКОНЧИЛИСЬ", "BRAK ŻYĆ",           "VITE ESAURITE",
    "נגמרו החיים",  "نفدت الأرواح",      "ライフがありません", "NYAWA HABIS"};
// Ends in a colon because a time follows; Japanese uses the full-width ：. Several cells end in a
// word for in or until before it, so the value has to be a span of time, not a time of day.
const LanguageTexts Languagecontroller::out_of_hearts_time_to_next = {
    "TIME TO NEXT LIFE:",        "PROCHAINE VIE DANS:", "NÄCHSTES LEBEN IN:",
    "PRÓXIMA VIDA EN:",          "PRÓXIMA VIDA EM:",    "ДО СЛЕДУЮЩЕЙ ЖИЗНИ:",
    "NASTĘPNE ŻYCIE ZA:",        "PROSSIMA VITA TRA:",  "הזמן לחיים הבאים:",
    "الوقت حتى الحياة التالية:", "次のライフまで：",    "WAKTU KE NYAWA BERIKUTNYA:"};
// Names neither a number nor a price, so the sentence stays true whichever way the lives are
// added. What each way gives is said on the buttons, such as out_of_hearts_video_button.
const LanguageTexts Languagecontroller::out_of_hearts_description = {
    "ADD LIVES TO KEEP PLAYING",
    "AJOUTEZ DES VIES POUR CONTINUER",
    "FÜGEN SIE LEBEN HINZU, UM WEITERZUSPIELEN",
    "AÑADE VIDAS PARA SEGUIR JUGANDO",
    "ADICIONE VIDAS PARA CONTINUAR JOGANDO",
    "ДОБАВЬТЕ ЖИЗНИ, ЧТОБЫ ПРОДОЛЖИТЬ",
    "DODAJ ŻYCIA, ABY GRAĆ DALEJ",
    "AGGIUNGI VITE PER CONTINUARE A GIOCARE",
    "הוסיפו חיים כדי להמשיך לשחק",
    "أضف أرواحا لمواصلة اللعب",
    "ライフを追加してプレイを続けよう",
    "TAMBAH NYAWA UNTUK TERUS BERMAIN"};
// A verb, since it is what the player can do about out_of_hearts_title. luckyspin_refill_hearts
// looks similar, but has nouns in German and Russian and a space at the end of its English cell.
const LanguageTexts Languagecontroller::out_of_hearts_refill_button = {
    "REFILL",    "RECHARGER", "AUFFÜLLEN",  "RECARGAR",    "REABASTECER", "ПОПОЛНИТЬ",
    "UZUPEŁNIJ", "RICARICA",  "מילוי מחדש", "إعادة تعبئة", "補充",        "ISI ULANG"};
// The amount is part of the text: ten cells have the digit 1, while Hebrew and Arabic spell it as
// a word (אחד, واحدة). A change of the amount has to be made by hand in those two and needs the
// plural in most others.
const LanguageTexts Languagecontroller::out_of_hearts_video_button = {
    "GET 1 LIFE",    "OBTENIR 1 VIE",       "1 LEBEN ERHALTEN", "OBTÉN 1 VIDA",
    "GANHE 1 VIDA",  "ПОЛУЧИТЬ 1 ЖИЗНЬ",    "ZDOBĄDŹ 1 ŻYCIE",  "OTTIENI 1 VITA",
    "קבלו חיים אחד", "احصل على حياة واحدة", "ライフを1つ獲得",  "DAPATKAN 1 NYAWA"};
// Reports that a level is now open; the player has nothing left to do for it. The offer to open
// one is unlock_level_title, and only Japanese uses the same text for both.
const LanguageTexts Languagecontroller::new_level_title = {
    "LEVEL UNLOCKED",     "NIVEAU DÉBLOQUÉ", "LEVEL FREIGESCHALTET", "NIVEL DESBLOQUEADO",
    "NÍVEL DESBLOQUEADO", "УРОВЕНЬ ОТКРЫТ",  "POZIOM ODBLOKOWANY",   "LIVELLO SBLOCCATO",
    "שלב חדש נפתח",       "تم فتح المستوى",  "レベル解除",           "LEVEL TERBUKA"};
// Open at the end: what was unlocked has to follow. Hebrew closes with the object marker את, which
// calls for a definite noun, and German puts a colon, as its participle would otherwise come after
// the noun.
const LanguageTexts Languagecontroller::new_level_description1 = {
    "YOU'VE UNLOCKED",  "VOUS AVEZ DÉBLOQUÉ", "SIE HABEN FREIGESCHALTET:",
    "HAS DESBLOQUEADO", "VOCÊ DESBLOQUEOU",   "ВЫ ОТКРЫЛИ",
    "ODBLOKOWANO",      "HAI SBLOCCATO",      "פתחתם את",
    "لقد فتحت",         "解除しました",       "KAMU MEMBUKA"};
// The pronoun stands for the level: LE in French, ES in German, GO in Polish, LO in Spanish and
// Italian. If the text before it named something else, the gender might have to change.
const LanguageTexts Languagecontroller::new_level_description2 = {
    "TRY IT NOW!",        "ESSAYEZ-LE MAINTENANT!", "PROBIEREN SIE ES JETZT AUS!",
    "¡PRUÉBALO AHORA!",   "EXPERIMENTE AGORA!",     "ПОПРОБУЙТЕ СЕЙЧАС!",
    "WYPRÓBUJ GO TERAZ!", "PROVALO ORA!",           "נסו אותו עכשיו!",
    "جربه الآن!",         "今すぐプレイ！",         "COBA SEKARANG!"};
// The step that new_level_description2 leads up to. Spanish needs its opening ¡ as well as the
// closing mark, so the marks are better left in the cells than added by code.
const LanguageTexts Languagecontroller::new_level_button = {
    "START NOW!",     "COMMENCER!", "JETZT STARTEN!",   "¡EMPEZAR YA!",
    "COMEÇAR AGORA!", "НАЧАТЬ!",    "ZACZNIJ TERAZ!",   "INIZIA ORA!",
    "התחילו עכשיו!",  "ابدأ الآن!", "今すぐスタート！", "MULAI SEKARANG!"};
// Equal in each cell to level_completed_no and rate_us_button_no, yet a row of its own: changing
// it touches only the offer to start the new level.
const LanguageTexts Languagecontroller::new_level_no = {
    "NO THANKS",     "NON MERCI",    "NEIN DANKE",    "NO, GRACIAS",
    "NÃO, OBRIGADO", "НЕТ, СПАСИБО", "NIE, DZIĘKUJĘ", "NO GRAZIE",
    "לא, תודה",      "لا شكرا",      "結構です",      "TIDAK, TERIMA KASIH"};
// The noun for a shop, not the verb to store, as BOUTIQUE, МАГАЗИН and NEGOZIO show. A translator
// who sees only the English could take it the other way.
const LanguageTexts Languagecontroller::store_title = {"STORE", "BOUTIQUE", "SHOP",   "TIENDA",
                                                       "LOJA",  "МАГАЗИН",  "SKLEP",  "NEGOZIO",
                                                       "חנות",  "المتجر",   "ストア", "TOKO"};
// Has the object as well as the verb, which lets watch_video_button below it make do with the
// verb. button_watch_video says the same in small letters.
const LanguageTexts Languagecontroller::watch_video_title = {
    "WATCH VIDEO",    "REGARDER UNE VIDÉO", "VIDEO ANSEHEN", "VER VIDEO",
    "ASSISTIR VÍDEO", "СМОТРЕТЬ ВИДЕО",     "OBEJRZYJ FILM", "GUARDA IL VIDEO",
    "צפו בסרטון",     "شاهد الفيديو",       "動画を見る",    "TONTON VIDEO"};
// The prize of 25 coins is typed into each cell, so a new amount has to be entered twelve times.
// Spanish opens its exclamation in the middle of the sentence, at ¡SIGUE, where the appeal begins.
const LanguageTexts Languagecontroller::watch_video_description = {
    "FREE 25 COINS, KEEP WATCHING TO GET AMAZING BONUSES!",
    "25 PIÈCES GRATUITES, CONTINUEZ À REGARDER POUR DES BONUS INCROYABLES!",
    "25 GRATIS-MÜNZEN, SCHAUEN SIE WEITER FÜR TOLLE BONI!",
    "25 MONEDAS GRATIS, ¡SIGUE MIRANDO PARA OBTENER BONOS INCREÍBLES!",
    "25 MOEDAS GRÁTIS, CONTINUE ASSISTINDO PARA GANHAR BÔNUS INCRÍVEIS!",
    "25 БЕСПЛАТНЫХ МОНЕТ, СМОТРИТЕ ДАЛЬШЕ И ПОЛУЧАЙТЕ ОТЛИЧНЫЕ БОНУСЫ!",
    "25 DARMOWYCH MONET, OGLĄDAJ DALEJ, ABY ZDOBYĆ NIESAMOWITE BONUSY!",
    "25 MONETE GRATIS, CONTINUA A GUARDARE PER OTTENERE BONUS INCREDIBILI!",
    "25 מטבעות חינם, המשיכו לצפות כדי לקבל בונוסים מדהימים!",
    "25 عملة مجانية، واصل المشاهدة للحصول على مكافآت رائعة!",
    "無料コイン25枚！見続けてすごいボーナスをゲットしよう！",
    "GRATIS 25 KOIN, TERUS TONTON UNTUK BONUS LUAR BIASA!"};
// The verb alone: what is to be watched is named in watch_video_title. The English cell ends in a
// space, which matters when it is compared or when something is joined to it.
const LanguageTexts Languagecontroller::watch_video_button = {
    "WATCH ",   "REGARDER", "ANSEHEN", "VER",  "ASSISTIR", "СМОТРЕТЬ",
    "OBEJRZYJ", "GUARDA",   "צפייה",   "شاهد", "見る",     "TONTON"};
// Means on to the following one (SUIVANT, SIGUIENTE), while transfer_continue means going on with
// the same thing. German, Polish and Japanese have one word for both.
const LanguageTexts Languagecontroller::next_button = {
    "NEXT",  "SUIVANT", "WEITER", "SIGUIENTE", "PRÓXIMO", "ДАЛЕЕ",
    "DALEJ", "AVANTI",  "הבא",    "التالي",    "次へ",    "BERIKUTNYA"};
// The beginning of a sentence that reads on with accept_policy_terms, accept_policy_and and
// accept_policy_policy. Eleven cells end in a space so that the next part can follow directly;
// Japanese ends in a full-width colon and needs none. Trimming the cells would run the words
// together.
const LanguageTexts Languagecontroller::accept_policy = {
    "BY CHOOSING TO CONTINUE, YOU AGREE TO OUR ",
    "EN CONTINUANT, VOUS ACCEPTEZ NOS ",
    "WENN SIE FORTFAHREN, AKZEPTIEREN SIE UNSERE ",
    "AL CONTINUAR, ACEPTAS NUESTROS ",
    "AO CONTINUAR, VOCÊ CONCORDA COM NOSSOS ",
    "ПРОДОЛЖАЯ, ВЫ ПРИНИМАЕТЕ НАШИ ",
    "KONTYNUUJĄC, AKCEPTUJESZ NASZE ",
    "CONTINUANDO, ACCETTI I NOSTRI ",
    "בבחירה להמשיך, אתם מאשרים את ",
    "بالمتابعة، فإنك توافق على ",
    "続行すると、次の内容に同意したものとみなされます：",
    "DENGAN MELANJUTKAN, KAMU MENYETUJUI "};
// The first of the two documents named in the sentence that accept_policy opens. Its plural fits
// the word for our at the end of that row (NOS, NUESTROS, НАШИ), so another noun here may need a
// change there.
const LanguageTexts Languagecontroller::accept_policy_terms = {"TERMS OF USE",
                                                               "CONDITIONS D'UTILISATION",
                                                               "NUTZUNGSBEDINGUNGEN",
                                                               "TÉRMINOS DE USO",
                                                               "TERMOS DE USO",
                                                               "УСЛОВИЯ ИСПОЛЬЗОВАНИЯ",
                                                               "WARUNKI KORZYSTANIA",
                                                               "TERMINI DI UTILIZZO",
                                                               "תנאי השימוש",
                                                               "شروط الاستخدام",
                                                               "利用規約",
                                                               "KETENTUAN PENGGUNAAN"};
// Inflected for its place in the sentence: ПОЛИТИКУ and POLITYKĘ are accusatives, Italian brings
// its own article, L'INFORMATIVA, and Hebrew takes the definite form. That is why
// settings_privacy_policy cannot be used here.
const LanguageTexts Languagecontroller::accept_policy_policy = {
    "PRIVACY POLICY",         "POLITIQUE DE CONFIDENTIALITÉ", "DATENSCHUTZERKLÄRUNG",
    "POLÍTICA DE PRIVACIDAD", "POLÍTICA DE PRIVACIDADE",      "ПОЛИТИКУ КОНФИДЕНЦИАЛЬНОСТИ",
    "POLITYKĘ PRYWATNOŚCI",   "L'INFORMATIVA SULLA PRIVACY",  "מדיניות הפרטיות",
    "سياسة الخصوصية",         "プライバシーポリシー",         "KEBIJAKAN PRIVASI"};
// Joins accept_policy_terms to accept_policy_policy. The cells have no spaces around the word,
// unlike the end of accept_policy, so the code that puts the parts together has to supply them
// where the language wants them.
const LanguageTexts Languagecontroller::accept_policy_and = {
    "AND", "ET", "UND", "Y", "E", "И", "ORAZ", "E", "וגם", "و", "および", "DAN"};
// Gives the consent that accept_policy speaks of. That sentence says continue, the button accept;
// if the button is reworded, the sentence still has to fit the act the player performs.
const LanguageTexts Languagecontroller::accept_policy_button = {
    "ACCEPT",   "ACCEPTER", "AKZEPTIEREN", "ACEPTAR", "ACEITAR",  "ПРИНЯТЬ",
    "AKCEPTUJ", "ACCETTA",  "אישור",       "قبول",    "同意する", "TERIMA"};
// The cells speak of a video where the key speaks of ads, and they give no reason. Keep the word
// video, which is what watch_video_title and watch_video_button offer the player.
const LanguageTexts Languagecontroller::no_ads_available_title = {
    "NO VIDEO AVAILABLE",        "AUCUNE VIDÉO DISPONIBLE",    "KEIN VIDEO VERFÜGBAR",
    "NO HAY VIDEOS DISPONIBLES", "NENHUM VÍDEO DISPONÍVEL",    "НЕТ ДОСТУПНЫХ ВИДЕО",
    "BRAK DOSTĘPNYCH FILMÓW",    "NESSUN VIDEO DISPONIBILE",   "אין סרטון זמין",
    "لا يوجد فيديو متاح",        "視聴できる動画がありません", "TIDAK ADA VIDEO"};
// The same twelve cells as no_internet_try_again. transfer_try_again differs from both in
// Portuguese, Arabic and Japanese, so it cannot replace either.
const LanguageTexts Languagecontroller::no_ads_available_button = {
    "TRY AGAIN",        "RÉESSAYER",  "ERNEUT VERSUCHEN", "REINTENTAR",
    "TENTAR NOVAMENTE", "ПОВТОРИТЬ",  "SPRÓBUJ PONOWNIE", "RIPROVA",
    "נסו שוב",          "حاول مجددا", "再試行",           "COBA LAGI"};
// Each cell ends in the word for level, so that a level number can come straight after it.
// Japanese turns its phrase round to get there, 解除まで：レベル, and a translation that ends in another
// word would break the pattern.
const LanguageTexts Languagecontroller::next_level_prompt = {"TO UNLOCK LEVEL",
                                                             "POUR DÉBLOQUER LE NIVEAU",
                                                             "ZUM FREISCHALTEN VON LEVEL",
                                                             "PARA DESBLOQUEAR EL NIVEL",
                                                             "PARA DESBLOQUEAR O NÍVEL",
                                                             "ДО ОТКРЫТИЯ УРОВНЯ",
                                                             "DO ODBLOKOWANIA POZIOMU",
                                                             "PER SBLOCCARE IL LIVELLO",
                                                             "לפתיחת שלב",
                                                             "لفتح المستوى",
                                                             "解除まで：レベル",
                                                             "UNTUK MEMBUKA LEVEL"};
// Neighbouring string literals with no comma between them are joined into one cell, so the commas
// alone mark the languages: a comma lost at the end of a cell would merge two languages and shift
// those after them. {0} is the slot for the guess, and the arrow at the end points at what is put
// after the text.
const LanguageTexts Languagecontroller::share_text = {
    "Check Out My Latest Guess - {0}. Click Here To Download The Game And Let's Start Playing "
    "'Marbleth' Together :) -->",
    "Découvre ma dernière réponse - {0}. Clique ici pour télécharger le jeu et jouons ensemble à "
    "'Marbleth' :) -->",
    "Schau dir meine letzte Lösung an - {0}. Klick hier, um das Spiel herunterzuladen, und lass "
    "uns zusammen 'Marbleth' spielen :) -->",
    "Mira mi última respuesta - {0}. Haz clic aquí para descargar el juego y juguemos juntos a "
    "'Marbleth' :) -->",
    "Veja meu último palpite - {0}. Clique aqui para baixar o jogo e vamos jogar 'Marbleth' juntos "
    ":) -->",
    "Посмотри мой последний ответ - {0}. Нажми здесь, чтобы скачать игру, и давай играть в "
    "'Marbleth' вместе :) -->",
    "Zobacz moją ostatnią odpowiedź - {0}. Kliknij tutaj, aby pobrać grę, i zagrajmy razem w "
    "'Marbleth' :) -->",
    "Guarda la mia ultima risposta - {0}. Clicca qui per scaricare il gioco e giochiamo insieme a "
    "'Marbleth' :) -->",
    "תראו את הניחוש האחרון שלי - {0}. לחצו כאן כדי להוריד את המשחק ובואו נשחק יחד 'Marbleth' :) "
    "-->",
    "شاهد آخر تخمين لي - {0}. اضغط هنا لتنزيل اللعبة ولنبدأ لعب 'Marbleth' معا :) -->",
    "私の最新の答えを見て - "
    "{0}。ここをクリックしてゲームをダウンロードして、一緒に『Marbleth』を遊ぼう :) -->",
    "Lihat tebakan terbaruku - {0}. Klik di sini untuk mengunduh game dan ayo main 'Marbleth' "
    "bersama :) -->"};
// Praise without a reason, which leaves it to notification_collect_popup_description to say what
// was given. Spanish has its opening ¡ in the cell.
const LanguageTexts Languagecontroller::notification_collect_popup_title = {
    "CONGRATULATIONS!", "FÉLICITATIONS!", "GLÜCKWUNSCH!", "¡FELICIDADES!",
    "PARABÉNS!",        "ПОЗДРАВЛЯЕМ!",   "GRATULACJE!",  "CONGRATULAZIONI!",
    "כל הכבוד!",        "تهانينا!",       "おめでとう！", "SELAMAT!"};
// Names no amount, so the same text fits a gift of whatever size. The onboarding descriptions
// below do name theirs and have to be kept in step with it.
const LanguageTexts Languagecontroller::notification_collect_popup_description = {
    "FREE BONUS FROM US!",        "UN BONUS GRATUIT DE NOTRE PART!",
    "EIN GRATIS-BONUS VON UNS!",  "¡UN BONO GRATIS DE NUESTRA PARTE!",
    "UM BÔNUS GRÁTIS PARA VOCÊ!", "БЕСПЛАТНЫЙ БОНУС ОТ НАС!",
    "DARMOWY BONUS OD NAS!",      "UN BONUS GRATIS DA PARTE NOSTRA!",
    "בונוס חינם מאיתנו!",         "مكافأة مجانية منا!",
    "無料ボーナスをプレゼント！", "BONUS GRATIS DARI KAMI!"};
// Repeats level_completed_claim_button cell for cell; the rows are independent, and a change made
// in one is not seen in the other.
const LanguageTexts Languagecontroller::notification_collect_popup_button = {
    "COLLECT", "RÉCUPÉRER", "EINSAMMELN", "RECOGER", "COLETAR",  "ЗАБРАТЬ",
    "ODBIERZ", "RISCUOTI",  "איסוף",      "اجمع",    "受け取る", "AMBIL"};
// The heart is a symbol followed by a variation selector, two code points that belong together,
// and it stands at both ends of each cell. Cutting the text by characters could split it and leave
// a plain, uncoloured heart.
const LanguageTexts Languagecontroller::notification_hearts_refill_title = {
    "❤️ Hearts Refilled! ❤️",
    "❤️ Vies rechargées! ❤️",
    "❤️ Leben aufgefüllt! ❤️",
    "❤️ ¡Vidas recargadas! ❤️",
    "❤️ Vidas recarregadas! ❤️",
    "❤️ Жизни восстановлены! ❤️",
    "❤️ Życia uzupełnione! ❤️",
    "❤️ Vite ricaricate! ❤️",
    "❤️ החיים התמלאו! ❤️",
    "❤️ تمت إعادة تعبئة الأرواح! ❤️",
    "❤️ ライフが回復しました！ ❤️",
    "❤️ Nyawa Terisi Penuh! ❤️"};
// Says nothing about hearts: that news is in notification_hearts_refill_title.
// notification_day7ghost_title puts the same question between two emoji, so a better wording here
// is worth carrying over.
const LanguageTexts Languagecontroller::notification_hearts_refill_description = {
    "Can You Guess The Pic?",
    "Sauras-tu deviner l'image?",
    "Kannst du das Bild erraten?",
    "¿Puedes adivinar la imagen?",
    "Você consegue adivinhar a imagem?",
    "Сможешь угадать картинку?",
    "Zgadniesz, co jest na obrazku?",
    "Riesci a indovinare l'immagine?",
    "תצליחו לנחש את התמונה?",
    "هل يمكنك تخمين الصورة؟",
    "この絵が何かわかるかな？",
    "Bisakah Kamu Menebak Gambarnya?"};
// The emoji is part of the text at both ends of each cell, and it lies beyond U+FFFF: 4 bytes in
// UTF-8, or two units in UTF-16. Length limits have to count it that way.
const LanguageTexts Languagecontroller::notification_lucky_wheel_title = {
    "🎰 Lucky Wheel Is Ready! 🎰",
    "🎰 La roue de la chance est prête! 🎰",
    "🎰 Das Glücksrad ist bereit! 🎰",
    "🎰 ¡La ruleta de la suerte está lista! 🎰",
    "🎰 A roleta da sorte está pronta! 🎰",
    "🎰 Колесо удачи готово! 🎰",
    "🎰 Koło fortuny czeka! 🎰",
    "🎰 La ruota della fortuna è pronta! 🎰",
    "🎰 גלגל המזל מוכן! 🎰",
    "🎰 عجلة الحظ جاهزة! 🎰",
    "🎰 ラッキーホイールの準備ができました！ 🎰",
    "🎰 Roda Keberuntungan Siap! 🎰"};
// Names the purpose of the prizes, more pictures guessed, not the prizes themselves, so a change
// to the wheel's prizes leaves the text true. French and German use tu and du, as the other
// notifications do.
const LanguageTexts Languagecontroller::notification_lucky_wheel_description = {
    "Feeling Lucky? Spin The Wheel And Win Prizes To Help You Guess More Pics!",
    "Tu te sens chanceux? Fais tourner la roue et gagne des prix pour deviner plus d'images!",
    "Fühlst du dich glücklich? Dreh am Rad und gewinne Preise, mit denen du mehr Bilder errätst!",
    "¿Te sientes con suerte? ¡Gira la ruleta y gana premios para adivinar más imágenes!",
    "Está com sorte? Gire a roleta e ganhe prêmios para adivinhar mais imagens!",
    "Чувствуешь удачу? Крути колесо и выигрывай призы, чтобы угадать больше картинок!",
    "Masz szczęście? Zakręć kołem i wygraj nagrody, które pomogą ci zgadnąć więcej obrazków!",
    "Ti senti fortunato? Gira la ruota e vinci premi per indovinare più immagini!",
    "מרגישים בני מזל? סובבו את הגלגל וזכו בפרסים שיעזרו לכם לנחש עוד תמונות!",
    "هل تشعر بالحظ؟ أدر العجلة واربح جوائز تساعدك على تخمين المزيد من الصور!",
    "運試ししてみる？ホイールを回して賞品をゲットし、もっと多くの絵を当てよう！",
    "Merasa Beruntung? Putar Rodanya Dan Menangkan Hadiah Untuk Menebak Lebih Banyak Gambar!"};
// An order to spin, where notification_lucky_wheel_title reports that the wheel is ready. The
// reminder is the second word on the matter, so the two must not read alike.
const LanguageTexts Languagecontroller::notification_lucky_wheel_reminder_title = {
    "🎰 Spin the Wheel! 🎰",  "🎰 Fais tourner la roue! 🎰", "🎰 Dreh am Rad! 🎰",
    "🎰 ¡Gira la ruleta! 🎰", "🎰 Gire a roleta! 🎰",        "🎰 Крути колесо! 🎰",
    "🎰 Zakręć kołem! 🎰",    "🎰 Gira la ruota! 🎰",        "🎰 סובבו את הגלגל! 🎰",
    "🎰 أدر العجلة! 🎰",      "🎰 ホイールを回そう！ 🎰",    "🎰 Putar Rodanya! 🎰"};
// Tells the player that the spin was forgotten, so it is true only for someone who has not spun
// since the wheel was ready. notification_lucky_wheel_description makes no such claim.
const LanguageTexts Languagecontroller::notification_lucky_wheel_reminder_description = {
    "You forgot to Spin the Wheel. Click here to spin now!",
    "Tu as oublié de faire tourner la roue. Clique ici pour la tourner maintenant!",
    "Du hast vergessen, am Rad zu drehen. Klick hier, um jetzt zu drehen!",
    "Olvidaste girar la ruleta. ¡Haz clic aquí para girarla ahora!",
    "Você esqueceu de girar a roleta. Clique aqui para girar agora!",
    "Ты забыл покрутить колесо. Нажми здесь, чтобы крутить!",
    "Zapomniałeś zakręcić kołem. Kliknij tutaj, aby zakręcić teraz!",
    "Hai dimenticato di girare la ruota. Clicca qui per girarla ora!",
    "שכחתם לסובב את הגלגל. לחצו כאן כדי לסובב עכשיו!",
    "نسيت تدوير العجلة. اضغط هنا لتدويرها الآن!",
    "ホイールを回し忘れていますよ。ここをクリックして今すぐ回そう！",
    "Kamu lupa memutar roda. Klik di sini untuk memutar sekarang!"};
// The question of notification_hearts_refill_description, word for word in each language, set
// between two emoji. Unlike the wheel titles it has a different emoji at each end, so one cannot
// be copied over the other.
const LanguageTexts Languagecontroller::notification_day7ghost_title = {
    "🧠 Can You Guess The Pic? 🔍",
    "🧠 Sauras-tu deviner l'image? 🔍",
    "🧠 Kannst du das Bild erraten? 🔍",
    "🧠 ¿Puedes adivinar la imagen? 🔍",
    "🧠 Você consegue adivinhar a imagem? 🔍",
    "🧠 Сможешь угадать картинку? 🔍",
    "🧠 Zgadniesz, co jest na obrazku? 🔍",
    "🧠 Riesci a indovinare l'immagine? 🔍",
    "🧠 תצליחו לנחש את התמונה? 🔍",
    "🧠 هل يمكنك تخمين الصورة؟ 🔍",
    "🧠 この絵が何かわかるかな？ 🔍",
    "🧠 Bisakah Kamu Menebak Gambarnya? 🔍"};
// An appeal to pride, not a gift: it promises no coins, so no amount has to match it, unlike the
// onboarding descriptions. It follows the question in notification_day7ghost_title.
const LanguageTexts Languagecontroller::notification_day7ghost_description = {
    "Click Here To Show Everyone Your Skills!",
    "Clique ici pour montrer tes talents à tout le monde!",
    "Klick hier und zeig allen, was du kannst!",
    "¡Haz clic aquí para mostrar a todos tu habilidad!",
    "Clique aqui para mostrar a todos as suas habilidades!",
    "Нажми здесь и покажи всем своё мастерство!",
    "Kliknij tutaj i pokaż wszystkim swoje umiejętności!",
    "Clicca qui per mostrare a tutti la tua abilità!",
    "לחצו כאן כדי להראות לכולם מה אתם שווים!",
    "اضغط هنا لتظهر مهاراتك للجميع!",
    "ここをクリックしてみんなに実力を見せよう！",
    "Klik Di Sini Untuk Menunjukkan Kemampuanmu Kepada Semua Orang!"};
// The emoji stands only at the end here, not at both ends as in the wheel and reward titles.
// Spanish puts its opening ¡ at the very start of the cell.
const LanguageTexts Languagecontroller::notification_day30ghost_title = {
    "We Miss You! 💔",        "Tu nous manques! 💔",
    "Wir vermissen dich! 💔", "¡Te echamos de menos! 💔",
    "Sentimos sua falta! 💔", "Мы скучаем по тебе! 💔",
    "Tęsknimy za tobą! 💔",   "Ci manchi! 💔",
    "מתגעגעים אליכם! 💔",     "نفتقدك! 💔",
    "会いたいよ！ 💔",        "Kami Merindukanmu! 💔"};
// The English, German, Spanish and Portuguese cells are each split over two literals, which the
// compiler joins because no comma stands between them. The space before the break is inside the
// first literal; without it two words would run together.
const LanguageTexts Languagecontroller::notification_day30ghost_description = {
    "Come Back And Start Guessing Again! The Pics Are Waiting For You To Guess Them (And So Are "
    "We!)",
    "Reviens et recommence à deviner! Les images attendent que tu les devines (et nous aussi!)",
    "Komm zurück und rate wieder mit! Die Bilder warten darauf, dass du sie errätst (und wir "
    "auch!)",
    "¡Vuelve y empieza a adivinar de nuevo! Las imágenes esperan que las adivines (¡y nosotros "
    "también!)",
    "Volte e comece a adivinhar de novo! As imagens estão esperando você adivinhá-las (e nós "
    "também!)",
    "Возвращайся и снова начни угадывать! Картинки ждут, когда ты их угадаешь (и мы тоже!)",
    "Wróć i znowu zacznij zgadywać! Obrazki czekają, aż je zgadniesz (my też!)",
    "Torna e ricomincia a indovinare! Le immagini aspettano che tu le indovini (e anche noi!)",
    "חזרו ותתחילו לנחש שוב! התמונות מחכות שתנחשו אותן (וגם אנחנו!)",
    "عد وابدأ التخمين من جديد! الصور بانتظار أن تخمنها (ونحن أيضا!)",
    "戻ってきてまた当てよう！絵たちがあなたを待っています（私たちもね！）",
    "Kembali Dan Mulai Menebak Lagi! Gambar-Gambar Menunggu Untuk Kamu Tebak (Begitu Juga Kami!)"};
// Has no emoji and names no gift; the 50 coins come in notification_onboarding_15min_description.
// The English apostrophe is the plain one, unlike the curly one in the day 1 and day 3
// descriptions.
const LanguageTexts Languagecontroller::notification_onboarding_15min_title = {
    "Don't Miss it!", "Ne le manque pas!", "Verpass es nicht!", "¡No te lo pierdas!",
    "Não perca!",     "Не пропусти!",      "Nie przegap!",      "Non perdertelo!",
    "אל תפספסו!",     "لا تفوتها!",        "お見逃しなく！",    "Jangan Sampai Terlewat!"};
// States a gift of 50 coins in each cell. The number is plain text with no slot, so whoever
// changes the gift has to change twelve cells, or the player is told the wrong amount.
const LanguageTexts Languagecontroller::notification_onboarding_15min_description = {
    "We sent you 50 free coins. Come back and PLAY!",
    "Nous t'avons envoyé 50 pièces gratuites. Reviens JOUER!",
    "Wir haben dir 50 Gratis-Münzen geschickt. Komm zurück und SPIEL!",
    "Te enviamos 50 monedas gratis. ¡Vuelve y JUEGA!",
    "Enviamos 50 moedas grátis para você. Volte e JOGUE!",
    "Мы отправили тебе 50 бесплатных монет. Возвращайся и ИГРАЙ!",
    "Wysłaliśmy ci 50 darmowych monet. Wróć i GRAJ!",
    "Ti abbiamo inviato 50 monete gratis. Torna a GIOCARE!",
    "שלחנו לכם 50 מטבעות חינם. חזרו לשחק!",
    "أرسلنا لك 50 عملة مجانية. عد والعب!",
    "無料コインを50枚プレゼントしました。戻ってきてプレイしよう！",
    "Kami mengirimimu 50 koin gratis. Kembali dan MAIN!"};
// The starter's call of a race, given as the set phrase of each language (À vos marques, Auf die
// Plätze, На старт) and not word for word. A literal translation would lose the meaning.
const LanguageTexts Languagecontroller::notification_onboarding_day1_title = {
    "Ready, Set, Go!",
    "À vos marques, prêts, partez!",
    "Auf die Plätze, fertig, los!",
    "¡Preparados, listos, ya!",
    "Preparar, apontar, já!",
    "На старт, внимание, марш!",
    "Do biegu, gotowi, start!",
    "Pronti, partenza, via!",
    "מוכנים, היכון, צא!",
    "استعد، انطلق!",
    "位置について、よーい、ドン！",
    "Bersedia, Siap, Mulai!"};
// States a gift of 100 coins in each cell, the same as on day 2. The English apostrophe in Don’t
// is the curly one, three bytes in UTF-8, so a search for the word with a plain apostrophe does
// not find it.
const LanguageTexts Languagecontroller::notification_onboarding_day1_description = {
    "We sent you 100 free coins! Don’t tell anyone :)",
    "Nous t'avons envoyé 100 pièces gratuites! Ne le dis à personne :)",
    "Wir haben dir 100 Gratis-Münzen geschickt! Verrate es niemandem :)",
    "¡Te enviamos 100 monedas gratis! No se lo digas a nadie :)",
    "Enviamos 100 moedas grátis para você! Não conte para ninguém :)",
    "Мы отправили тебе 100 бесплатных монет! Никому не говори :)",
    "Wysłaliśmy ci 100 darmowych monet! Nikomu nie mów :)",
    "Ti abbiamo inviato 100 monete gratis! Non dirlo a nessuno :)",
    "שלחנו לכם 100 מטבעות חינם! אל תספרו לאף אחד :)",
    "أرسلنا لك 100 عملة مجانية! لا تخبر أحدا :)",
    "無料コインを100枚プレゼントしました！誰にも内緒だよ :)",
    "Kami mengirimimu 100 koin gratis! Jangan bilang siapa-siapa :)"};
// Speaks of rewards in the plural and leaves the amount to
// notification_onboarding_day2_description. The gift emoji stands at both ends of each cell and
// has to be kept when a cell is reworded.
const LanguageTexts Languagecontroller::notification_onboarding_day2_title = {
    "🎁 Pick your rewards! 🎁",
    "🎁 Choisis tes récompenses! 🎁",
    "🎁 Hol dir deine Belohnungen! 🎁",
    "🎁 ¡Elige tus recompensas! 🎁",
    "🎁 Escolha suas recompensas! 🎁",
    "🎁 Забери свои награды! 🎁",
    "🎁 Odbierz swoje nagrody! 🎁",
    "🎁 Scegli le tue ricompense! 🎁",
    "🎁 בחרו את הפרסים שלכם! 🎁",
    "🎁 اختر مكافآتك! 🎁",
    "🎁 報酬を選ぼう！ 🎁",
    "🎁 Ambil hadiahmu! 🎁"};
// The same 100 coins as in notification_onboarding_day1_description but another closing line. The
// amounts are typed separately, so changing one day leaves the other as it is.
const LanguageTexts Languagecontroller::notification_onboarding_day2_description = {
    "We sent you 100 free coins. We are waiting for you!",
    "Nous t'avons envoyé 100 pièces gratuites. On t'attend!",
    "Wir haben dir 100 Gratis-Münzen geschickt. Wir warten auf dich!",
    "Te enviamos 100 monedas gratis. ¡Te estamos esperando!",
    "Enviamos 100 moedas grátis para você. Estamos esperando por você!",
    "Мы отправили тебе 100 бесплатных монет. Мы ждём тебя!",
    "Wysłaliśmy ci 100 darmowych monet. Czekamy na ciebie!",
    "Ti abbiamo inviato 100 monete gratis. Ti aspettiamo!",
    "שלחנו לכם 100 מטבעות חינם. אנחנו מחכים לכם!",
    "أرسلنا لك 100 عملة مجانية. نحن بانتظارك!",
    "無料コインを100枚プレゼントしました。待ってるよ！",
    "Kami mengirimimu 100 koin gratis. Kami menunggumu!"};
// No cell has a mark at its end, unlike the titles of the earlier onboarding days. It says last
// chance, so it fits only the final message of the series.
const LanguageTexts Languagecontroller::notification_onboarding_day3_title = {
    "Last chance to win",         "Dernière chance de gagner",
    "Letzte Chance zu gewinnen",  "Última oportunidad para ganar",
    "Última chance de ganhar",    "Последний шанс выиграть",
    "Ostatnia szansa na wygraną", "Ultima occasione per vincere",
    "הזדמנות אחרונה לזכות",       "الفرصة الأخيرة للفوز",
    "勝つラストチャンス",         "Kesempatan terakhir untuk menang"};
// The largest amount of the series: 50, then 100, 100 and here 150 coins, typed into each cell.
// The secret is kept from friends here and from everyone on day 1, so the two texts are no copies.
const LanguageTexts Languagecontroller::notification_onboarding_day3_description = {
    "We sent you 150 free coins! Don’t tell your friends :)",
    "Nous t'avons envoyé 150 pièces gratuites! Ne le dis pas à tes amis :)",
    "Wir haben dir 150 Gratis-Münzen geschickt! Verrate es nicht deinen Freunden :)",
    "¡Te enviamos 150 monedas gratis! No se lo digas a tus amigos :)",
    "Enviamos 150 moedas grátis para você! Não conte para seus amigos :)",
    "Мы отправили тебе 150 бесплатных монет! Не говори друзьям :)",
    "Wysłaliśmy ci 150 darmowych monet! Nie mów znajomym :)",
    "Ti abbiamo inviato 150 monete gratis! Non dirlo ai tuoi amici :)",
    "שלחנו לכם 150 מטבעות חינם! אל תספרו לחברים :)",
    "أرسلنا لك 150 عملة مجانية! لا تخبر أصدقاءك :)",
    "無料コインを150枚プレゼントしました！友達には内緒だよ :)",
    "Kami mengirimimu 150 koin gratis! Jangan bilang teman-temanmu :)"};
// The heading for the lists that the next rows divide by place (world, local) and by time (week,
// month, all-time). Those rows are short because this one says what is ranked.
const LanguageTexts Languagecontroller::leaderboard_title = {
    "LEADERBOARD",   "CLASSEMENT",      "BESTENLISTE", "CLASIFICACIÓN",
    "CLASSIFICAÇÃO", "ТАБЛИЦА ЛИДЕРОВ", "RANKING",     "CLASSIFICA",
    "טבלת המובילים", "لوحة المتصدرين",  "ランキング",  "PAPAN PERINGKAT"};
// One half of a pair with leaderboard_local. Most cells have the noun for world, and Hebrew has
// the adjective; either works as a label, but not inside a sentence.
const LanguageTexts Languagecontroller::leaderboard_global = {"WORLD", "MONDE",  "WELT",  "MUNDO",
                                                              "MUNDO", "МИР",    "ŚWIAT", "MONDO",
                                                              "עולמי", "العالم", "世界",  "DUNIA"};
// English, French, Spanish and Portuguese share the one spelling LOCAL. Japanese 国内 means within
// the country, which tells how wide local is meant there; a narrower word in another cell would
// not agree with it.
const LanguageTexts Languagecontroller::leaderboard_local = {
    "LOCAL",   "LOCAL",  "LOKAL", "LOCAL", "LOCAL", "МЕСТНЫЙ",
    "LOKALNY", "LOCALE", "מקומי", "محلي",  "国内",  "LOKAL"};
// One of three spans of time, with leaderboard_month and leaderboard_alltime. Japanese 週間 means
// the span of a week, not a day of the calendar, and the three rows should keep to that sense.
const LanguageTexts Languagecontroller::leaderboard_week = {
    "WEEK",    "SEMAINE",   "WOCHE", "SEMANA", "SEMANA", "НЕДЕЛЯ",
    "TYDZIEŃ", "SETTIMANA", "שבוע",  "أسبوع",  "週間",   "MINGGU"};
// The noun for the span, singular and without a number or a month's name. Japanese 月間 goes with 週間
// and 全期間 in the two rows around it; change the form in all three together.
const LanguageTexts Languagecontroller::leaderboard_month = {"MONTH", "MOIS",  "MONAT",   "MES",
                                                             "MÊS",   "МЕСЯЦ", "MIESIĄC", "MESE",
                                                             "חודש",  "شهر",   "月間",    "BULAN"};
// Has no end date and so stands against the week and the month. The lengths differ widely, from
// GERAL to TOUS LES TEMPS, so a layout tried with English alone does not show the longest cell.
const LanguageTexts Languagecontroller::leaderboard_alltime = {
    "ALL-TIME",      "TOUS LES TEMPS", "ALLE ZEITEN", "HISTÓRICO",  "GERAL",  "ЗА ВСЁ ВРЕМЯ",
    "WSZECH CZASÓW", "SEMPRE",         "כל הזמנים",   "كل الأوقات", "全期間", "SEPANJANG MASA"};
// Polish uses NAZWĘ here, in the description and in the note; another word for name in one of the
// three would read as if something else were being chosen.
const LanguageTexts Languagecontroller::leaderboard_choose_name_title = {
    "CHOOSE NAME",     "CHOISIR UN NOM", "NAMEN WÄHLEN",  "ELIGE UN NOMBRE",
    "ESCOLHA UM NOME", "ВЫБЕРИТЕ ИМЯ",   "WYBIERZ NAZWĘ", "SCEGLI UN NOME",
    "בחירת שם",        "اختر اسما",      "名前を選択",    "PILIH NAMA"};
// Tells the player that others will see the name, which matters before typing it. A shorter
// translation has to keep that part, as leaderboard_choose_name_title does not mention it.
const LanguageTexts Languagecontroller::leaderboard_choose_name_description = {
    "CHOOSE THE NAME YOU WANT OTHERS TO SEE",
    "CHOISISSEZ LE NOM QUE LES AUTRES VERRONT",
    "WÄHLEN SIE DEN NAMEN, DEN ANDERE SEHEN SOLLEN",
    "ELIGE EL NOMBRE QUE VERÁN LOS DEMÁS",
    "ESCOLHA O NOME QUE OS OUTROS VÃO VER",
    "ВЫБЕРИТЕ ИМЯ, КОТОРОЕ УВИДЯТ ДРУГИЕ",
    "WYBIERZ NAZWĘ, KTÓRĄ ZOBACZĄ INNI",
    "SCEGLI IL NOME CHE VEDRANNO GLI ALTRI",
    "בחרו את השם שאחרים יראו",
    "اختر الاسم الذي تريد أن يراه الآخرون",
    "他のプレイヤーに表示する名前を選んでください",
    "PILIH NAMA YANG INGIN DILIHAT ORANG LAIN"};
// Ends in dots because the player is to go on from there; it is a prompt and not a name. A check
// for an empty entry must not take this text for one the player typed.
const LanguageTexts Languagecontroller::leaderboard_choose_name_placeholder = {
    "ENTER NICKNAME...",     "ENTREZ UN PSEUDO...",      "SPITZNAMEN EINGEBEN...",
    "INTRODUCE UN APODO...", "DIGITE UM APELIDO...",     "ВВЕДИТЕ НИК...",
    "WPISZ PSEUDONIM...",    "INSERISCI UN NICKNAME...", "הזינו כינוי...",
    "أدخل اسما مستعارا...",  "ニックネームを入力...",    "MASUKKAN NAMA PANGGILAN..."};
// The same cells as choose_country_button, with the Russian one again in Cyrillic letters that
// only look like a Latin OK. Compare by key, not by text.
const LanguageTexts Languagecontroller::leaderboard_choose_name_button = {
    "OK", "OK", "OK", "OK", "OK", "ОК", "OK", "OK", "אישור", "موافق", "OK", "OK"};
// The asterisk and the space after it are part of each cell, so the code should not add its own.
// The note takes the weight off the choice; it stays true only as long as the name can be changed.
const LanguageTexts Languagecontroller::leaderboard_choose_name_note = {
    "* YOU CAN CHANGE THIS NAME LATER",
    "* VOUS POURREZ CHANGER CE NOM PLUS TARD",
    "* SIE KÖNNEN DIESEN NAMEN SPÄTER ÄNDERN",
    "* PUEDES CAMBIAR ESTE NOMBRE MÁS TARDE",
    "* VOCÊ PODE MUDAR ESTE NOME DEPOIS",
    "* ВЫ СМОЖЕТЕ ИЗМЕНИТЬ ИМЯ ПОЗЖЕ",
    "* MOŻESZ ZMIENIĆ TĘ NAZWĘ PÓŹNIEJ",
    "* PUOI CAMBIARE QUESTO NOME PIÙ TARDI",
    "* ניתן לשנות את השם מאוחר יותר",
    "* يمكنك تغيير هذا الاسم لاحقا",
    "* この名前は後で変更できます",
    "* KAMU BISA MENGUBAH NAMA INI NANTI"};
// The name returns inside the locked and unlock descriptions and in champions_quiz_locked_info,
// inflected in some languages (ВИКТОРИНУ, QUIZU). A new name therefore cannot be put in by plain
// replacement.
const LanguageTexts Languagecontroller::champions_quiz_title = {
    "CHAMPIONS QUIZ",    "QUIZ DES CHAMPIONS",  "CHAMPIONS-QUIZ",     "QUIZ DE CAMPEONES",
    "QUIZ DOS CAMPEÕES", "ВИКТОРИНА ЧЕМПИОНОВ", "QUIZ MISTRZÓW",      "QUIZ DEI CAMPIONI",
    "חידון האלופים",     "مسابقة الأبطال",      "チャンピオンクイズ", "KUIS JUARA"};
// Says enough stars and gives no number, so a change of the number needed leaves the text true. If
// a number is wanted here, it needs a slot like the {0} of champions_quiz_unlock_description.
const LanguageTexts Languagecontroller::champions_quiz_locked_description = {
    "ONCE YOU COLLECTED ENOUGH STARS, YOU GET TO ENTER THE CHAMPIONS QUIZ.",
    "QUAND VOUS AUREZ ASSEZ D'ÉTOILES, VOUS POURREZ ENTRER DANS LE QUIZ DES CHAMPIONS.",
    "SOBALD SIE GENUG STERNE GESAMMELT HABEN, DÜRFEN SIE AM CHAMPIONS-QUIZ TEILNEHMEN.",
    "CUANDO REÚNAS SUFICIENTES ESTRELLAS, PODRÁS ENTRAR AL QUIZ DE CAMPEONES.",
    "QUANDO JUNTAR ESTRELAS SUFICIENTES, VOCÊ PODERÁ ENTRAR NO QUIZ DOS CAMPEÕES.",
    "СОБЕРИТЕ ДОСТАТОЧНО ЗВЁЗД, ЧТОБЫ ПОПАСТЬ В ВИКТОРИНУ ЧЕМПИОНОВ.",
    "GDY ZBIERZESZ WYSTARCZAJĄCO GWIAZDEK, WEJDZIESZ DO QUIZU MISTRZÓW.",
    "QUANDO AVRAI RACCOLTO ABBASTANZA STELLE, POTRAI ENTRARE NEL QUIZ DEI CAMPIONI.",
    "ברגע שתאספו מספיק כוכבים, תוכלו להיכנס לחידון האלופים.",
    "بمجرد أن تجمع نجوما كافية، يمكنك دخول مسابقة الأبطال.",
    "星を十分に集めると、チャンピオンクイズに参加できます。",
    "SETELAH MENGUMPULKAN CUKUP BINTANG, KAMU BISA MASUK KUIS JUARA."};
// The short form of champions_quiz_locked_description: it names the way, collecting stars, and
// leaves out that enough of them are needed. Both call the stars by the same word in each
// language.
const LanguageTexts Languagecontroller::champions_quiz_locked_info = {
    "COLLECT STARS TO UNLOCK CHAMPIONS QUIZ",
    "COLLECTEZ DES ÉTOILES POUR DÉBLOQUER LE QUIZ DES CHAMPIONS",
    "SAMMELN SIE STERNE, UM DAS CHAMPIONS-QUIZ FREIZUSCHALTEN",
    "REÚNE ESTRELLAS PARA DESBLOQUEAR EL QUIZ DE CAMPEONES",
    "JUNTE ESTRELAS PARA DESBLOQUEAR O QUIZ DOS CAMPEÕES",
    "СОБИРАЙТЕ ЗВЁЗДЫ, ЧТОБЫ ОТКРЫТЬ ВИКТОРИНУ ЧЕМПИОНОВ",
    "ZBIERAJ GWIAZDKI, ABY ODBLOKOWAĆ QUIZ MISTRZÓW",
    "RACCOGLI STELLE PER SBLOCCARE IL QUIZ DEI CAMPIONI",
    "אספו כוכבים כדי לפתוח את חידון האלופים",
    "اجمع النجوم لفتح مسابقة الأبطال",
    "星を集めてチャンピオンクイズを解除しよう",
    "KUMPULKAN BINTANG UNTUK MEMBUKA KUIS JUARA"};
// Sends the player back to the game as the way to more stars, so it is an encouragement and not a
// refusal like rate_us_button_no.
const LanguageTexts Languagecontroller::champions_quiz_locked_button = {
    "KEEP PLAYING",      "CONTINUER À JOUER", "WEITERSPIELEN",  "SEGUIR JUGANDO",
    "CONTINUAR JOGANDO", "ПРОДОЛЖИТЬ ИГРУ",   "GRAJ DALEJ",     "CONTINUA A GIOCARE",
    "המשיכו לשחק",       "واصل اللعب",        "プレイを続ける", "TERUS BERMAIN"};
// Two lines parted by a newline in each cell, with the slot {0} for the daily number of questions
// in the second. The English cell has a space before the newline and one at its end. French is
// split over two literals that are joined into one cell.
const LanguageTexts Languagecontroller::champions_quiz_unlock_description = {
    "YOU CAN NOW ENTER THE CHAMPIONS QUIZ! \nPLAY {0} MYSTERY QUESTIONS A DAY! ",
    "VOUS POUVEZ MAINTENANT ENTRER DANS LE QUIZ DES CHAMPIONS!\nJOUEZ {0} QUESTIONS MYSTÈRES PAR "
    "JOUR!",
    "SIE KÖNNEN JETZT AM CHAMPIONS-QUIZ TEILNEHMEN!\nSPIELEN SIE {0} GEHEIME FRAGEN PRO TAG!",
    "¡YA PUEDES ENTRAR AL QUIZ DE CAMPEONES!\n¡JUEGA {0} PREGUNTAS MISTERIOSAS AL DÍA!",
    "AGORA VOCÊ PODE ENTRAR NO QUIZ DOS CAMPEÕES!\nJOGUE {0} PERGUNTAS MISTERIOSAS POR DIA!",
    "ТЕПЕРЬ ВЫ МОЖЕТЕ ВОЙТИ В ВИКТОРИНУ ЧЕМПИОНОВ!\nОТВЕЧАЙТЕ НА {0} ТАЙНЫХ ВОПРОСОВ В ДЕНЬ!",
    "MOŻESZ TERAZ WEJŚĆ DO QUIZU MISTRZÓW!\nODPOWIADAJ NA {0} TAJEMNICZYCH PYTAŃ DZIENNIE!",
    "ORA PUOI ENTRARE NEL QUIZ DEI CAMPIONI!\nGIOCA {0} DOMANDE MISTERIOSE AL GIORNO!",
    "עכשיו אפשר להיכנס לחידון האלופים!\nנחשו {0} שאלות מסתוריות ביום!",
    "يمكنك الآن دخول مسابقة الأبطال!\nالعب {0} أسئلة غامضة يوميا!",
    "チャンピオンクイズに参加できるようになりました！\n1日{0}問のミステリー問題に挑戦しよう！",
    "KAMU SEKARANG BISA MASUK KUIS JUARA!\nMAINKAN {0} PERTANYAAN MISTERI SETIAP HARI!"};
// German and Japanese take up the verb of champions_quiz_unlock_description (TEILNEHMEN, 参加する),
// take part instead of enter; a new verb there should be repeated on this button.
const LanguageTexts Languagecontroller::champions_quiz_unlock_enter = {
    "ENTER", "ENTRER", "TEILNEHMEN", "ENTRAR", "ENTRAR",   "ВОЙТИ",
    "WEJDŹ", "ENTRA",  "כניסה",      "ادخل",   "参加する", "MASUK"};
// Asks only whether the player is sure; what is at stake is in
// champions_quiz_are_you_sure_subtitle. Shown without that line, the question would not tell what
// it is about.
const LanguageTexts Languagecontroller::champions_quiz_are_you_sure_title = {
    "ARE YOU SURE?", "ÊTES-VOUS SÛR?", "SIND SIE SICHER?",       "¿ESTÁS SEGURO?",
    "TEM CERTEZA?",  "ВЫ УВЕРЕНЫ?",    "CZY NA PEWNO?",          "SEI SICURO?",
    "אתם בטוחים?",   "هل أنت متأكد؟",  "本当によろしいですか？", "APAKAH KAMU YAKIN?"};
// The cost of one life is typed in: the digit 1 in ten cells, a word in Hebrew and Arabic (אחד,
// واحدة). A change of the cost needs those two by hand and a plural noun in most of the others.
const LanguageTexts Languagecontroller::champions_quiz_are_you_sure_subtitle = {
    "YOU WILL LOSE 1 LIFE", "VOUS PERDREZ 1 VIE",     "SIE VERLIEREN 1 LEBEN",
    "PERDERÁS 1 VIDA",      "VOCÊ VAI PERDER 1 VIDA", "ВЫ ПОТЕРЯЕТЕ 1 ЖИЗНЬ",
    "STRACISZ 1 ŻYCIE",     "PERDERAI 1 VITA",        "תאבדו חיים אחד",
    "ستخسر حياة واحدة",     "ライフを1つ失います",    "KAMU AKAN KEHILANGAN 1 NYAWA"};
// Names the act, leaving, instead of answering yes to the question above it, so the player can
// tell from the button alone which choice costs the life.
const LanguageTexts Languagecontroller::champions_quiz_are_you_sure_button = {
    "QUIT",  "QUITTER", "BEENDEN", "SALIR", "SAIR",   "ВЫЙТИ",
    "WYJDŹ", "ESCI",    "יציאה",   "خروج",  "やめる", "KELUAR"};
// Speaks of all questions and sends the player to tomorrow, so it belongs to the end of a day's
// round. champions_quiz_complete_info offers more for today and says the opposite. The English
// cell ends in a space.
const LanguageTexts Languagecontroller::champions_quiz_complete_description = {
    "YOU FINISHED ALL THE QUESTIONS! COME BACK TOMORROW ",
    "VOUS AVEZ TERMINÉ TOUTES LES QUESTIONS! REVENEZ DEMAIN",
    "SIE HABEN ALLE FRAGEN BEANTWORTET! KOMMEN SIE MORGEN WIEDER",
    "¡TERMINASTE TODAS LAS PREGUNTAS! VUELVE MAÑANA",
    "VOCÊ TERMINOU TODAS AS PERGUNTAS! VOLTE AMANHÃ",
    "ВЫ ОТВЕТИЛИ НА ВСЕ ВОПРОСЫ! ВОЗВРАЩАЙТЕСЬ ЗАВТРА",
    "UKOŃCZYŁEŚ WSZYSTKIE PYTANIA! WRÓĆ JUTRO",
    "HAI FINITO TUTTE LE DOMANDE! TORNA DOMANI",
    "סיימתם את כל השאלות! חזרו מחר",
    "لقد أنهيت جميع الأسئلة! عد غدا",
    "すべての問題を解きました！また明日来てね",
    "KAMU SUDAH MENYELESAIKAN SEMUA PERTANYAAN! KEMBALI BESOK"};
// {0} is the number of further questions. It stands in the middle of the sentence in each
// language, at a different place, so the text has to be filled through the slot and not joined
// from pieces.
const LanguageTexts Languagecontroller::champions_quiz_complete_info = {
    "PLAY {0} MORE QUESTIONS TODAY!",
    "JOUEZ {0} AUTRES QUESTIONS AUJOURD'HUI!",
    "SPIELEN SIE NOCH HEUTE {0} WEITERE FRAGEN!",
    "¡JUEGA {0} PREGUNTAS MÁS HOY!",
    "JOGUE MAIS {0} PERGUNTAS HOJE!",
    "ИГРАЙТЕ ЕЩЕ {0} ВОПРОСОВ СЕГОДНЯ!",
    "ZAGRAJ W {0} KOLEJNYCH PYTAŃ JUŻ DZIŚ!",
    "FAI ALTRE {0} DOMANDE OGGI!",
    "נחשו {0} שאלות נוספות היום!",
    "العب {0} أسئلة أخرى اليوم!",
    "今日はさらに{0}の質問をしてください！",
    "MAINKAN {0} PERTANYAAN LAGI HARI INI!"};
// Begins with or, so it needs another offer before it. The one extra question is the digit 1 in
// ten cells and a phrase in Hebrew and Arabic, another one; a change of the number has to touch
// those two by hand.
const LanguageTexts Languagecontroller::champions_quiz_complete_or_watch_video = {
    "OR PLAY 1 MORE",       "OU JOUEZ-EN 1 DE PLUS", "ODER SPIELEN SIE 1 WEITERE",
    "O JUEGA 1 MÁS",        "OU JOGUE MAIS 1",       "ИЛИ СЫГРАЙТЕ ЕЩЁ 1",
    "LUB ZAGRAJ JESZCZE 1", "O GIOCANE ANCORA 1",    "או נחשו עוד אחת",
    "أو العب سؤالا آخر",    "または1問追加でプレイ", "ATAU MAINKAN 1 LAGI"};
// Holds for each column the code of its own language, so it shows which cell belongs to which:
// counting from 0, cell 5 is "ru" and cell 8 is "he". Indonesian has the older code "in", so a
// lookup with the newer "id" finds no match. A change in the order of the columns has to be made
// here and in each row above.
const LanguageTexts Languagecontroller::language_code = {"en", "fr", "de", "es", "pt", "ru",
                                                         "pl", "it", "he", "ar", "ja", "in"};

// Lists the rows as pairs of a name and a pointer, so that code can walk the whole table or find a
// row by its name. The name is typed by hand, and nothing ties it to the member beside it: a new
// row has to be added here as well, with the same spelling, or a walk over this list misses it.
// The order follows the definitions above, with language_code last.
const std::vector<Languagecontroller::Key>& Languagecontroller::AllKeys() {
  // Built once, on the first call. Only addresses are stored, so the list holds no copies of the
  // texts, and it stays valid because the members live as long as the program.
  static const std::vector<Key> keys = {
      {"loading_splash_screen", &loading_splash_screen},
      {"settings_title", &settings_title},
      {"settings_reset_game", &settings_reset_game},
      {"settings_statistics", &settings_statistics},
      {"settings_privacy_policy", &settings_privacy_policy},
      {"settings_terms_of_use", &settings_terms_of_use},
      {"settings_interface_language", &settings_interface_language},
      {"settings_content_language", &settings_content_language},
      {"settings_high_contrast", &settings_high_contrast},
      {"share_copied", &share_copied},
      {"letter_state_right_place", &letter_state_right_place},
      {"letter_state_elsewhere", &letter_state_elsewhere},
      {"letter_state_not_in_answer", &letter_state_not_in_answer},
      {"letter_state_placed", &letter_state_placed},
      {"announce_wrong_try", &announce_wrong_try},
      {"announce_solved", &announce_solved},
      {"button_undo_letter", &button_undo_letter},
      {"button_clear_letters", &button_clear_letters},
      {"button_hint", &button_hint},
      {"button_share", &button_share},
      {"button_lucky_wheel", &button_lucky_wheel},
      {"button_watch_video", &button_watch_video},
      {"settings_reset_game_description", &settings_reset_game_description},
      {"settings_reset_game_reset_button", &settings_reset_game_reset_button},
      {"settings_reset_game_no_button", &settings_reset_game_no_button},
      {"transfer_move_title", &transfer_move_title},
      {"transfer_have_code_title", &transfer_have_code_title},
      {"transfer_getting_code", &transfer_getting_code},
      {"transfer_code_explain", &transfer_code_explain},
      {"transfer_copy", &transfer_copy},
      {"transfer_copied", &transfer_copied},
      {"transfer_enter_code", &transfer_enter_code},
      {"transfer_continue", &transfer_continue},
      {"transfer_checking", &transfer_checking},
      {"transfer_wrong_code", &transfer_wrong_code},
      {"transfer_expired_code", &transfer_expired_code},
      {"transfer_used_code", &transfer_used_code},
      {"transfer_too_many", &transfer_too_many},
      {"transfer_no_connection", &transfer_no_connection},
      {"transfer_confirm", &transfer_confirm},
      {"transfer_this_device", &transfer_this_device},
      {"transfer_from_code", &transfer_from_code},
      {"transfer_stars", &transfer_stars},
      {"transfer_coins", &transfer_coins},
      {"transfer_solved", &transfer_solved},
      {"transfer_replace", &transfer_replace},
      {"transfer_keep", &transfer_keep},
      {"transfer_try_again", &transfer_try_again},
      {"settings_statistics_total_questions", &settings_statistics_total_questions},
      {"settings_statistics_solved", &settings_statistics_solved},
      {"settings_statistics_unsolved", &settings_statistics_unsolved},
      {"settings_statistics_game_progress", &settings_statistics_game_progress},
      {"settings_statistics_hints_used", &settings_statistics_hints_used},
      {"settings_statistics_fails", &settings_statistics_fails},
      {"settings_statistics_levels_completed", &settings_statistics_levels_completed},
      {"settings_statistics_back_button", &settings_statistics_back_button},
      {"luckyspin_spin_title", &luckyspin_spin_title},
      {"luckyspin_refill_hearts", &luckyspin_refill_hearts},
      {"luckyspin_free_spin_in", &luckyspin_free_spin_in},
      {"level_title", &level_title},
      {"level_progress_done", &level_progress_done},
      {"hearts_next_life", &hearts_next_life},
      {"hearts_full", &hearts_full},
      {"invite_friends_title", &invite_friends_title},
      {"invite_friends_first_stage", &invite_friends_first_stage},
      {"invite_friends_second_stage", &invite_friends_second_stage},
      {"invite_friends_third_stage", &invite_friends_third_stage},
      {"invite_friends_friends_joined", &invite_friends_friends_joined},
      {"invite_friends_extra", &invite_friends_extra},
      {"invite_friends_invite_button", &invite_friends_invite_button},
      {"invite_friends_dynamiclink_invitation", &invite_friends_dynamiclink_invitation},
      {"no_internet_title", &no_internet_title},
      {"no_internet_description", &no_internet_description},
      {"no_internet_try_again", &no_internet_try_again},
      {"unlock_level_title", &unlock_level_title},
      {"unlock_level_description2", &unlock_level_description2},
      {"unlock_level_unlock_now", &unlock_level_unlock_now},
      {"rate_us_title", &rate_us_title},
      {"rate_us_description1", &rate_us_description1},
      {"rate_us_description2", &rate_us_description2},
      {"rate_us_button_submit", &rate_us_button_submit},
      {"rate_us_button_no", &rate_us_button_no},
      {"rate_us_settings", &rate_us_settings},
      {"review_dialog_title", &review_dialog_title},
      {"review_dialog_comment", &review_dialog_comment},
      {"review_dialog_send", &review_dialog_send},
      {"review_dialog_later", &review_dialog_later},
      {"choose_country_title", &choose_country_title},
      {"choose_country_button", &choose_country_button},
      {"choose_language_title", &choose_language_title},
      {"level_completed_title", &level_completed_title},
      {"level_completed_claim_button", &level_completed_claim_button},
      {"level_completed_no", &level_completed_no},
      {"out_of_hearts_title", &out_of_hearts_title},
      {"out_of_hearts_time_to_next", &out_of_hearts_time_to_next},
      {"out_of_hearts_description", &out_of_hearts_description},
      {"out_of_hearts_refill_button", &out_of_hearts_refill_button},
      {"out_of_hearts_video_button", &out_of_hearts_video_button},
      {"new_level_title", &new_level_title},
      {"new_level_description1", &new_level_description1},
      {"new_level_description2", &new_level_description2},
      {"new_level_button", &new_level_button},
      {"new_level_no", &new_level_no},
      {"store_title", &store_title},
      {"watch_video_title", &watch_video_title},
      {"watch_video_description", &watch_video_description},
      {"watch_video_button", &watch_video_button},
      {"next_button", &next_button},
      {"accept_policy", &accept_policy},
      {"accept_policy_terms", &accept_policy_terms},
      {"accept_policy_policy", &accept_policy_policy},
      {"accept_policy_and", &accept_policy_and},
      {"accept_policy_button", &accept_policy_button},
      {"no_ads_available_title", &no_ads_available_title},
      {"no_ads_available_button", &no_ads_available_button},
      {"next_level_prompt", &next_level_prompt},
      {"share_text", &share_text},
      {"notification_collect_popup_title", &notification_collect_popup_title},
      {"notification_collect_popup_description", &notification_collect_popup_description},
      {"notification_collect_popup_button", &notification_collect_popup_button},
      {"notification_hearts_refill_title", &notification_hearts_refill_title},
      {"notification_hearts_refill_description", &notification_hearts_refill_description},
      {"notification_lucky_wheel_title", &notification_lucky_wheel_title},
      {"notification_lucky_wheel_description", &notification_lucky_wheel_description},
      {"notification_lucky_wheel_reminder_title", &notification_lucky_wheel_reminder_title},
      {"notification_lucky_wheel_reminder_description",
       &notification_lucky_wheel_reminder_description},
      {"notification_day7ghost_title", &notification_day7ghost_title},
      {"notification_day7ghost_description", &notification_day7ghost_description},
      {"notification_day30ghost_title", &notification_day30ghost_title},
      {"notification_day30ghost_description", &notification_day30ghost_description},
      {"notification_onboarding_15min_title", &notification_onboarding_15min_title},
      {"notification_onboarding_15min_description", &notification_onboarding_15min_description},
      {"notification_onboarding_day1_title", &notification_onboarding_day1_title},
      {"notification_onboarding_day1_description", &notification_onboarding_day1_description},
      {"notification_onboarding_day2_title", &notification_onboarding_day2_title},
      {"notification_onboarding_day2_description", &notification_onboarding_day2_description},
      {"notification_onboarding_day3_title", &notification_onboarding_day3_title},
      {"notification_onboarding_day3_description", &notification_onboarding_day3_description},
      {"leaderboard_title", &leaderboard_title},
      {"leaderboard_global", &leaderboard_global},
      {"leaderboard_local", &leaderboard_local},
      {"leaderboard_week", &leaderboard_week},
      {"leaderboard_month", &leaderboard_month},
      {"leaderboard_alltime", &leaderboard_alltime},
      {"leaderboard_choose_name_title", &leaderboard_choose_name_title},
      {"leaderboard_choose_name_description", &leaderboard_choose_name_description},
      {"leaderboard_choose_name_placeholder", &leaderboard_choose_name_placeholder},
      {"leaderboard_choose_name_button", &leaderboard_choose_name_button},
      {"leaderboard_choose_name_note", &leaderboard_choose_name_note},
      {"champions_quiz_title", &champions_quiz_title},
      {"champions_quiz_locked_description", &champions_quiz_locked_description},
      {"champions_quiz_locked_info", &champions_quiz_locked_info},
      {"champions_quiz_locked_button", &champions_quiz_locked_button},
      {"champions_quiz_unlock_description", &champions_quiz_unlock_description},
      {"champions_quiz_unlock_enter", &champions_quiz_unlock_enter},
      {"champions_quiz_are_you_sure_title", &champions_quiz_are_you_sure_title},
      {"champions_quiz_are_you_sure_subtitle", &champions_quiz_are_you_sure_subtitle},
      {"champions_quiz_are_you_sure_button", &champions_quiz_are_you_sure_button},
      {"champions_quiz_complete_description", &champions_quiz_complete_description},
      {"champions_quiz_complete_info", &champions_quiz_complete_info},
      {"champions_quiz_complete_or_watch_video", &champions_quiz_complete_or_watch_video},
      {"language_code", &language_code},
  };
  // Returned by reference to the one static list; callers share it and cannot change it.
  return keys;
}

}  // namespace marbleth
