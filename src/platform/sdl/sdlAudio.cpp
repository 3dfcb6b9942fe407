/*
 * Converts clips to the device's sample format and plays them through SDL_mixer. Short clips are
 * converted whole and cached as chunks, in timed portions when prepare is called ahead of play;
 * clips longer than kStreamedSeconds are converted while the audio thread reads them. Each channel
 * remembers the voice it last started, so stop and setVolume do nothing for a voice whose channel
 * has passed to another. With 16-bit output the voices are mixed at half level and a limiter works
 * on the finished mix.
 */
#include "platform/sdl/sdlAudio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/sdl/quietStderr.h"

namespace engine::sdl {

namespace {
// Silence put after the clip carries the resampler's tail out before the flush, which in
// SDL 2.26 drops what the resampler still holds.
constexpr size_t kTailFrames = 1024;
}  // namespace

// Through a stream a slice at a time: SDL_AudioCVT converts in place in a buffer of the
// worst case's size, 16 times the clip for the music (42 MB held for a 10 MB result).
ClipConversion::ClipConversion(const AudioClip& clip, const OutputFormat& to)
    : clip_(clip), channels_(size_t(std::max(1, clip.channels))) {
  frames_ = clip.samples.size() / channels_;
  // With no stream, step reports done at once and the result stays empty.
  if (frames_ == 0 || clip.sampleRate <= 0) return;
  stream_ = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(clip.channels), clip.sampleRate, to.format,
                               Uint8(to.channels), to.frequency);
  if (!stream_) return;
  const size_t outFrameBytes = size_t(SDL_AUDIO_BITSIZE(to.format) / 8) * size_t(to.channels);
  const double ratio = double(to.frequency) / clip.sampleRate;
  // One second of mono at 22050 Hz going to 44100 Hz stereo 16-bit has ratio 2, so 44100 frames of
  // 4 bytes: 176400 bytes. The reserve adds 2112 frames for the silence that follows.
  wanted_ = size_t(std::llround(double(frames_) * ratio)) * outFrameBytes;
  out_.reserve(wanted_ + size_t(std::ceil(double(kTailFrames) * ratio) + 64) * outFrameBytes);
}

ClipConversion::~ClipConversion() {
  if (stream_) SDL_FreeAudioStream(stream_);
}

void ClipConversion::drain() {
  // Grows the output by what SDL says is available, then trims it to what was delivered; an
  // error's negative count becomes 0.
  const size_t start = out_.size();
  out_.resize(start + size_t(SDL_AudioStreamAvailable(stream_)));
  const int got = SDL_AudioStreamGet(stream_, out_.data() + start, int(out_.size() - start));
  out_.resize(start + size_t(std::max(got, 0)));
}

bool ClipConversion::step(size_t frames) {
  if (!stream_) return true;
  bool ok = true;
  if (at_ < frames_) {
    // At least one frame, so a request for 0 still advances. A clip of 40000 frames takes slices
    // of 16384, 16384 and 7232, and the third step also finishes the conversion.
    const size_t n = std::min(std::max<size_t>(frames, 1), frames_ - at_);
    ok = SDL_AudioStreamPut(stream_, clip_.samples.data() + at_ * channels_,
                            int(n * channels_ * sizeof(int16_t))) == 0;
    at_ += n;
    drain();
    // A failed put falls through as well, to free the stream and discard the partial output.
    if (ok && at_ < frames_) return false;
  }
  const std::vector<int16_t> silence(kTailFrames * channels_, 0);
  ok =
      ok && SDL_AudioStreamPut(stream_, silence.data(), int(silence.size() * sizeof(int16_t))) == 0;
  ok = ok && SDL_AudioStreamFlush(stream_) == 0;
  if (ok) drain();
  SDL_FreeAudioStream(stream_);
  stream_ = nullptr;
  // Cuts the converted silence off again, back to the clip's own length.
  if (ok)
    out_.resize(std::min(out_.size(), wanted_));
  else
    out_ = {};
  return true;
}

std::vector<uint8_t> convertClip(const AudioClip& clip, const OutputFormat& to) {
  ClipConversion conversion(clip, to);
  while (!conversion.step()) {
  }
  return conversion.take();
}

ClipStream::ClipStream(const AudioClip& clip, const OutputFormat& to, bool loop)
    : clip_(clip), channels_(size_t(std::max(1, clip.channels))), loop_(loop) {
  frames_ = clip.samples.size() / channels_;
  if (frames_ == 0 || clip.sampleRate <= 0) return;
  stream_ = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(clip.channels), clip.sampleRate, to.format,
                               Uint8(to.channels), to.frequency);
  if (!loop_) silence_.assign(kSliceFrames * channels_, 0);
}

ClipStream::~ClipStream() {
  if (stream_) SDL_FreeAudioStream(stream_);
}

// On the audio thread, a slice of the clip at a time.
void ClipStream::read(uint8_t* out, size_t bytes) {
  // Repeats because the resampler holds some input back, so one slice may not yield enough bytes.
  while (stream_ && size_t(SDL_AudioStreamAvailable(stream_)) < bytes) {
    if (at_ == frames_ && loop_) at_ = 0;
    // Becomes 0 only after a clip that does not loop has ended; silence is then fed in its place,
    // which also pushes out the resampler's tail.
    const size_t n = std::min(kSliceFrames, frames_ - at_);
    const int16_t* from = n > 0 ? clip_.samples.data() + at_ * channels_ : silence_.data();
    const size_t put = (n > 0 ? n : kSliceFrames) * channels_ * sizeof(int16_t);
    at_ += n;
    // A failed put gives up the stream for good, so this read and later ones return zeros.
    if (SDL_AudioStreamPut(stream_, from, int(put)) != 0) {
      SDL_FreeAudioStream(stream_);
      stream_ = nullptr;
    }
  }
  const int got = stream_ ? std::max(SDL_AudioStreamGet(stream_, out, int(bytes)), 0) : 0;
  // Clears whatever part of the buffer the stream did not fill.
  std::memset(out + got, 0, bytes - size_t(got));
}

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(std::string& error, int voices) {
  std::unique_ptr<SdlMixerAudio> a(new SdlMixerAudio());
  {
    // Lives only for this block, so stderr is back before anything is reported.
    QuietStderr quiet;
    // The two flags record how far opening got; the destructor undoes just those steps, also on
    // the early return below.
    a->audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    a->mixerOpen_ = a->audioStarted_ && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  if (!a->mixerOpen_) {
    error = SDL_GetError();
    return nullptr;
  }
  // The device may have granted another format than the one asked for.
  Mix_QuerySpec(&a->format_.frequency, &a->format_.format, &a->format_.channels);
  // Sized by the number of channels the mixer granted, which the bounds checks in play and
  // playStreamed rely on.
  a->channelVoice_.assign(size_t(Mix_AllocateChannels(voices)), -1);
  a->streams_.resize(a->channelVoice_.size());
  constexpr size_t kSilenceFrames = 4096;
  a->silencePcm_.assign(kSilenceFrames * size_t(SDL_AUDIO_BITSIZE(a->format_.format) / 8) *
                            size_t(std::max(1, a->format_.channels)),
                        0);
  // The chunk points into silencePcm_ without copying, so that buffer must not change or go away
  // while silence_ is in use.
  a->silence_ = Mix_QuickLoad_RAW(a->silencePcm_.data(), Uint32(a->silencePcm_.size()));
  // The limiter works on 16-bit samples; another format keeps full volume and no limiter. The gain
  // passed is 128 / 64 = 2, which makes up for the halved volume.
  if (a->format_.format == AUDIO_S16SYS) {
    a->limiter_ = std::make_unique<PeakLimiter>(float(MIX_MAX_VOLUME) / kHeadroomVolume, kCeiling,
                                                kReleaseSeconds, a->format_.frequency);
    Mix_MasterVolume(kHeadroomVolume);
    // Installed last, because the callback uses limiter_ without a null check.
    Mix_SetPostMix(limit, a.get());
  }
  return a;
}

// On the audio thread, which alone touches the limiter once it is set.
void SdlMixerAudio::limit(void* self, Uint8* stream, int bytes) {
  const SdlMixerAudio& a = *static_cast<const SdlMixerAudio*>(self);
  const size_t channels = size_t(std::max(1, a.format_.channels));
  a.limiter_->process(reinterpret_cast<int16_t*>(stream),
                      size_t(bytes) / (sizeof(int16_t) * channels), int(channels));
}

SdlMixerAudio::~SdlMixerAudio() {
  if (mixerOpen_) {
    // Playback and the callback end before the chunks are freed. The streams, PCM buffers and
    // limiter are members, so they go only after the device is closed.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_FreeChunk(silence_);
    Mix_CloseAudio();
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converted once per clip; the path and length guard against a new clip at a freed address.
SdlMixerAudio::Chunk& SdlMixerAudio::entryFor(const AudioClip& clip) {
  Chunk& c = chunks_[&clip];
  const bool same = c.path == clip.path && c.sampleCount == clip.samples.size();
  if (same && (c.chunk || c.conversion)) return c;
  // Freed before the entry is overwritten, since the chunk points into the entry's pcm; freeing
  // also halts a channel still playing it.
  if (c.chunk) Mix_FreeChunk(c.chunk);
  c = Chunk{
      clip.path, clip.samples.size(), {}, nullptr, std::make_unique<ClipConversion>(clip, format_)};
  return c;
}

bool SdlMixerAudio::convert(Chunk& c, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  // The clock is read after a step, so even a budget of 0 converts one slice, and a call may
  // overrun by about one slice.
  while (c.conversion && !c.conversion->step())
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
      return false;
  if (c.conversion) {
    c.pcm = c.conversion->take();
    c.conversion.reset();
    c.chunk = c.pcm.empty() ? nullptr : Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
  }
  return true;
}

Mix_Chunk* SdlMixerAudio::chunkFor(const AudioClip& clip) {
  Chunk& c = entryFor(clip);
  // Without a time limit this finishes whatever prepare left undone.
  convert(c, std::numeric_limits<double>::infinity());
  return c.chunk;
}

bool SdlMixerAudio::prepare(const AudioClip& clip, double seconds) {
  // A streamed clip needs no work ahead, so it counts as ready.
  return clip.length() > kStreamedSeconds || convert(entryFor(clip), seconds);
}

int SdlMixerAudio::playStreamed(const Play& p) {
  if (!silence_) return -1;
  // Milliseconds, rounded up: 60 s gives 60000. The short silent chunk loops without end, and this
  // limit is what stops the channel; -1 means no limit.
  const int ticks = p.loop ? -1 : int(std::ceil(p.clip->length() * 1000.0f));
  const int channel = Mix_PlayChannelTimed(-1, silence_, -1, ticks);
  if (channel < 0 || channel >= int(streams_.size())) return channel;
  // A free channel has no effect left from an earlier play, so its old stream is unused.
  auto& stream = streams_[size_t(channel)];
  stream = std::make_unique<ClipStream>(*p.clip, format_, p.loop);
  // The effect needs the channel number, known only once the channel has started; until it is
  // registered the channel gives plain silence.
  Mix_RegisterEffect(channel, &fillFromStream, nullptr, stream.get());
  return channel;
}

void SdlMixerAudio::fillFromStream(int /*channel*/, void* pcm, int bytes, void* stream) {
  static_cast<ClipStream*>(stream)->read(static_cast<uint8_t*>(pcm), size_t(bytes));
}

int SdlMixerAudio::channelOf(int voice) const {
  auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
  // Free channels are marked -1, so a negative voice would otherwise match one of them.
  return voice < 0 || it == channelVoice_.end() ? -1 : int(it - channelVoice_.begin());
}

int SdlMixerAudio::play(const Play& p) {
  // The number is used up even when nothing starts; the caller then holds a voice that reports as
  // not playing.
  const int voice = nextVoice_++;
  int channel = -1;
  if (p.clip && p.clip->length() > kStreamedSeconds) {
    channel = playStreamed(p);
  } else if (Mix_Chunk* chunk = p.clip ? chunkFor(*p.clip) : nullptr) {
    channel = Mix_PlayChannel(-1, chunk, p.loop ? -1 : 0);
  }
  if (channel < 0 || channel >= int(channelVoice_.size())) return voice;
  channelVoice_[size_t(channel)] = voice;
  setVolume(voice, p.volume);
  return voice;
}

void SdlMixerAudio::stop(int voice) {
  const int channel = channelOf(voice);
  if (channel < 0) return;
  // Halting removes the channel's effect, so it must come before the stream the effect reads is
  // freed.
  Mix_HaltChannel(channel);
  channelVoice_[size_t(channel)] = -1;
  streams_[size_t(channel)].reset();
}

// A channel that finished and was reused reports its new voice, never the old one.
bool SdlMixerAudio::isPlaying(int voice) const {
  const int channel = channelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudio::setVolume(int voice, float volume) {
  const int channel = channelOf(voice);
  if (channel >= 0)
    Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace engine::sdl
