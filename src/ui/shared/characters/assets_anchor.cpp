// The library's content is its compiled-in resources; this file only gives it a translation unit.
namespace tiko::ui {
int characterAssetsAnchor() {
    return 0;
}
} // namespace tiko::ui
