// What the major browsers write into the title of a private window, or of the new tab page in
// one, in the interface languages most used with them. The strings were written from what we
// know of each browser's own translations (Chrome's "Incognito" window and tab names, Edge's
// "InPrivate", Firefox's "Private Browsing" title, the "Private window"/"New private tab" of
// Brave, Opera and Vivaldi, and Tor Browser's name); they were not fetched from the
// browsers' translation files, so a row may differ slightly from a browser's exact wording.
// Matching is on text::matchingForm, so accents and letter case here are only for reading.
// Short words that are common outside browsers ("gizli", "privat") are listed only in the
// parenthesised form the browsers append to the title.

#include "private_window_markers.h"

#include "base/unicode/text_fold.h"

#include <string>
#include <vector>

namespace tiko::activity {

namespace {

struct PrivateWindowMarkers {
    std::string_view language;
    std::vector<std::string_view> markers;
};

const std::vector<PrivateWindowMarkers>& markerTable() {
    static const std::vector<PrivateWindowMarkers> table = {
        {"en",
         {"incognito", "inprivate", "private browsing", "private window", "private tab",
          "(private)", "tor browser"}},
        {"de",
         {"inkognito", "privater modus", "privates fenster", "privater tab", "privates surfen",
          "(privat)"}},
        {"fr", {"navigation privée", "fenêtre privée", "onglet privé", "(privée)"}},
        {"es",
         {"incógnito", "navegación privada", "ventana privada", "pestaña privada", "(privada)"}},
        {"pt",
         {"(anônima)", "(anónima)", "janela anônima", "janela anónima", "guia anônima",
          "navegação anónima", "navegação privativa", "navegação privada", "janela privativa",
          "janela privada", "guia privativa", "separador privado"}},
        {"it",
         {"navigazione anonima", "finestra anonima", "navigazione privata", "finestra privata",
          "scheda privata", "(privata)"}},
        {"ru",
         {"инкогнито", "приватный просмотр", "приватное окно", "приватная вкладка", "(приватный)"}},
        {"uk",
         {"інкогніто", "анонімний режим", "приватний перегляд", "приватне вікно",
          "приватна вкладка"}},
        {"pl",
         {"tryb prywatny", "okno prywatne", "przeglądanie prywatne", "karta prywatna",
          "(prywatne)"}},
        {"nl", {"privénavigatie", "privévenster", "privétabblad", "privé-venster", "(privé)"}},
        {"tr",
         {"gizli pencere", "gizli mod", "gizli gezinti", "(gizli)", "özel pencere", "özel sekme",
          "(özel)"}},
        {"ja",
         {"シークレット モード", "シークレットモード", "シークレット ウィンドウ",
          "シークレットウィンドウ", "プライベート ブラウジング", "プライベートブラウジング",
          "プライベート ウィンドウ", "プライベートウィンドウ", "プライベートタブ"}},
        {"zh-CN",
         {"无痕模式", "无痕浏览", "无痕窗口", "隐身模式", "隐身窗口", "隐私浏览", "隐私窗口",
          "隐私标签页"}},
        {"zh-TW",
         {"無痕模式", "無痕式視窗", "無痕視窗", "隱私瀏覽", "隱私視窗", "私密瀏覽", "私密視窗",
          "私密分頁"}},
        {"ko",
         {"시크릿 모드", "시크릿 창", "시크릿모드", "사생활 보호 모드", "사생활 보호 창",
          "비공개 창", "비공개 탭"}},
        {"ar", {"التصفح المتخفي", "وضع التخفي", "التصفح الخاص", "نافذة خاصة", "علامة تبويب خاصة"}},
        {"hi", {"गुप्त मोड", "गुप्त विंडो", "(गुप्त)", "निजी ब्राउज़िंग", "निजी विंडो"}},
        {"bn", {"ছদ্মবেশী", "ব্যক্তিগত ব্রাউজিং", "ব্যক্তিগত উইন্ডো"}},
        {"id",
         {"(samaran)", "mode samaran", "jendela samaran", "penjelajahan pribadi", "jendela pribadi",
          "tab pribadi"}},
        {"vi", {"ẩn danh", "duyệt web riêng tư", "cửa sổ riêng tư", "thẻ riêng tư"}},
        {"th", {"ไม่ระบุตัวตน", "การท่องเว็บแบบส่วนตัว", "หน้าต่างส่วนตัว", "แท็บส่วนตัว"}},
        {"fa", {"حالت ناشناس", "پنجره ناشناس", "(ناشناس)", "مرور خصوصی", "پنجره خصوصی"}},
        {"sv", {"inkognito", "privat surfning", "privat fönster", "privat flik", "(privat)"}},
        {"da-nb",
         {"inkognito", "privat browsing", "privat vindue", "privat vindu", "privat nettlesing",
          "privat fane"}},
        {"fi", {"yksityinen selaus", "yksityinen ikkuna", "yksityinen välilehti"}},
        {"cs",
         {"anonymní režim", "anonymní okno", "anonymní prohlížení", "soukromé okno",
          "soukromý panel", "(soukromé)"}},
        {"hu", {"inkognitó", "privát böngészés", "privát ablak", "privát lap"}},
        {"ro", {"navigare privată", "fereastră privată", "filă privată"}},
        {"el",
         {"ανώνυμη περιήγηση", "ιδιωτική περιήγηση", "ιδιωτικό παράθυρο", "ιδιωτική καρτέλα"}},
        {"he", {"גלישה בסתר", "גלישה פרטית", "חלון פרטי", "כרטיסייה פרטית"}},
        {"ms", {"inkognito", "penyemakan imbas peribadi", "tetingkap peribadi"}},
    };
    return table;
}

// Folded once: the filter runs on every poll and the table never changes.
const std::vector<std::string>& foldedMarkers() {
    static const std::vector<std::string> folded = [] {
        std::vector<std::string> out;
        for (const auto& row : markerTable()) {
            for (const auto marker : row.markers) {
                out.push_back(text::matchingForm(marker));
            }
        }
        return out;
    }();
    return folded;
}

} // namespace

bool namesPrivateWindow(std::string_view titleMatchingForm) {
    for (const auto& marker : foldedMarkers()) {
        if (titleMatchingForm.find(marker) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace tiko::activity
