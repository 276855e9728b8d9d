#pragma once
// The functions of the page's JavaScript libraries (web/lib/*.js, linked
// with --js-library) that the browser platform calls. Strings returned as
// char* are malloc'ed by the page and freed by the caller.

#include <cstdint>

extern "C" {

// web/lib/ads.js
void mb_js_ads_load(int token, const char* kind);
void mb_js_ads_show(int token);
void mb_js_ads_drop(int token);

// web/lib/webAnalytics.js
// `pairsJson` is [["parameter", "text"], ...], in order.
void mb_js_analytics_log(const char* name, const char* pairsJson);
void mb_js_analytics_enable(int enabled);

// web/lib/webApp.js
void mb_js_renderer_start();
void mb_js_render(const char* json, int length);
void mb_js_booted();
void mb_js_build_ready(int callbackId);

// web/lib/webAudio.js
void mb_js_audio_init();
void mb_js_audio_effect(const char* clip, double volume);
void mb_js_audio_music(const char* clip, int loop);
void mb_js_audio_stop_music();
void mb_js_audio_music_volume(double volume);
void mb_js_audio_page_hidden(int hidden);
void mb_js_vibrate();

// web/lib/webClipboard.js
void mb_js_clipboard_set(const char* text);

// web/lib/webClock.js
double mb_js_date_now();
int mb_js_utc_offset_seconds();

// web/lib/webDevice.js
char* mb_js_device_id();
char* mb_js_navigator_language();
char* mb_js_origin();
void mb_js_keep_screen_awake(int awake);
int mb_js_prefers_reduced_motion();
int mb_js_device_online_returns();

// web/lib/webFileSystem.js
void mb_js_files_mount(const char* first, const char* second, int callbackId);
void mb_js_files_changed(const char* path);
void mb_js_files_flush();
void mb_js_files_keep_copy();
int mb_js_files_stored();

// web/lib/webStorage.js
// Asks for persistent storage unless it is granted already; with
// `onlyWhenInstalled`, only when the page runs as an installed app (and
// again once it is installed).
void mb_js_storage_persist(int onlyWhenInstalled);

// web/lib/webHttp.js
void mb_js_http_send(int id, const char* method, const char* url, const char* body, int bodyLength,
                     const char* headersJson, double timeoutMs);

// web/lib/webNotifications.js
void mb_js_notifications_init();
void mb_js_notifications_request(int callbackId);
void mb_js_notifications_schedule(int id, const char* title, const char* text, const char* data,
                                  double atUnixMs);
void mb_js_notifications_cancel(int id);
void mb_js_notifications_cancel_data(const char* data);
void mb_js_notifications_cancel_all();
void mb_js_notifications_clear_shown();
char* mb_js_notifications_opened();

// web/lib/webPush.js
void mb_js_push_open(int streamId, const char* url);
void mb_js_push_close();

// web/lib/webRandom.js
uint32_t mb_js_random_seed();
int mb_js_secure_bytes(uint8_t* out, int count);

// web/lib/webReview.js
void mb_js_review_show(int callbackId, const char* title, const char* hint, const char* send,
                       const char* later, int rtl);

// web/lib/webShare.js
void mb_js_share(const char* subject, const char* text);
int mb_js_share_available();

// web/lib/webShortLinks.js
char* mb_js_opening_link();
void mb_js_forget_opening_link();

// web/lib/webPictures.js
void mb_js_pictures_warm_up(const char* files);

// web/lib/webTextResources.js
void mb_js_resources_preload(const char* folder, int callbackId);
char* mb_js_site_files();

// web/lib/webUrlOpener.js
void mb_js_open_url(const char* url);

}  // extern "C"
