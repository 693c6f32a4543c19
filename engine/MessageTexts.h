#pragma once

#include <array>
#include <string_view>

// Every caption and text of the message boxes the program shows, in one
// list: the code reports these, and the help's page of messages is checked
// against the list, so a new message cannot go unexplained.
namespace miragedots::messages {

// Captions.
inline constexpr char kProgram[] = "MIRAGEDOTS";
inline constexpr char kRunStep[] = "Error Message";
inline constexpr char kSourceFileError[] = "Source File Error";
inline constexpr char kDestinationFileError[] = "Destination File Error";
inline constexpr char kBackgroundFileError[] = "Background File Error";
inline constexpr char kColorFileError[] = "Color File Error";
inline constexpr char kViewError[] = "View Error";
inline constexpr char kCreateColorFile[] = "Create Color File";
// The Preferences dialog's refusal of a folder, the folder itself as text.
inline constexpr char kInvalidSourceDirectory[] = "INVALID SOURCE DIRECTORY";
inline constexpr char kInvalidDestinationDirectory[] = "INVALID DESTINATION DIRECTORY";
inline constexpr char kInvalidBackgroundDirectory[] = "INVALID BACKGROUND DIRECTORY";
inline constexpr char kInvalidColorFileDirectory[] = "INVALID COLORFILE DIRECTORY";

// Before a run, and the window's own (caption kProgram).
inline constexpr char kFilesMustDiffer[] = "Source, Destination, and Background files must be different";
inline constexpr char kColorFileMustDiffer[] = "Destination and Color files must be different";
// Before a frame sequence, followed by the number of the frame that would
// be written over a source, its destination and the number of the frame
// whose source that is.
inline constexpr char kFrameOverwritesSource[] = "Frame destinations and sources must be different: frame";
// The first line of each is the program's old text, the second names the
// kinds that go together.
inline constexpr char kTypeAsBackground[] =
    "Destination file must be same type as Background.\n"
    "A BMP background goes with BMP, PNG or WebP files, a Targa background with Targa, PNG or WebP files, "
    "a PNG background with PNG or WebP files.";
inline constexpr char kTypeAsSource[] =
    "Destination file must be same type as Source.\n"
    "A BMP source makes BMP, PNG or WebP files, a Targa source Targa, PNG or WebP files, "
    "a PNG, PGM, PPM, PFM, JPEG or WebP source PNG, WebP or Targa files.";
inline constexpr char kImageFileNameMissing[] = "Image File Name missing";
inline constexpr char kAlreadyRunning[] = "MIRAGEDOTS is already running";
// After the file's path, under the chooser's title as caption.
inline constexpr char kFileNotFound[] = "File not found.\nPlease verify the correct file name was given.";
// Followed by the viewer's name (caption kViewError).
inline constexpr char kCannotStartViewer[] = "Unable to start viewer";
// Followed by the settings file's path (caption kProgram).
inline constexpr char kCannotWriteSettings[] = "Unable to write settings file";

// The run's steps (caption kRunStep).
inline constexpr char kNoMemoryForImageLine[] = "Error trying to allocate memory for Image line";
inline constexpr char kNoMemoryForLineArray[] = "Error trying to allocate memory for Line array";
inline constexpr char kNoMemoryForOverlay[] = "Error trying to allocate memory for overlay array";
inline constexpr char kOpeningSource[] = "Error opening Source File";
inline constexpr char kReadingSourceHeader[] = "Error trying to read Source File header";
inline constexpr char kReadingBackgroundHeader[] = "Error trying to read Background File header";
inline constexpr char kSettingUpColors[] = "Error trying to set up color arrays";
inline constexpr char kOpeningDestination[] = "Error trying to open Destination File";
inline constexpr char kWritingDestination[] = "Error trying to write to Destination File";
inline constexpr char kWritingDestinationLine[] = "Error in writing Destination Line";
inline constexpr char kSeparationOutOfRange[] =
    "Separation out of range for these settings.\n"
    "Lower the depth factor or the pattern width, or raise the dots/inch.";
// A BMP source has no depth factor; its advice names what it does have.
inline constexpr char kSeparationOutOfRangeBmp[] =
    "Separation out of range for these settings.\n"
    "Lower the pattern width, raise the dots/inch, or choose another depth mapping.";
// After a frame's own messages, followed by its number and its source's
// name: the run of a frame sequence ends there.
inline constexpr char kFrameStopped[] = "The frame sequence stopped at frame";
// --join with no file for its first frame; the file's name follows.
inline constexpr char kNoFrameToJoin[] = "No frames to join: the first frame is missing:";
// --join of a frame whose size differs from the first's.
inline constexpr char kJoinFrameSizeDiffers[] = "Every frame to join must be the size of the first frame";
inline constexpr char kJoinStopped[] = "The join stopped at frame";
// --frames A-B with A past the sequence's end; the last position follows.
inline constexpr char kSliceBeyondSequence[] =
    "The frames asked for begin after the sequence's last frame, counted from 0:";
// A warning, after the source's name and how many of its lines it holds
// ("depth.tga holds 5 of its 8 lines: ..."): the run goes on as it always
// did.
inline constexpr char kTargaEndsEarly[] =
    "the Targa file ends early, and the lines missing repeat the last one read";

// Source files (caption kSourceFileError). The "too large" texts go on with
// the largest width and height.
inline constexpr char kCannotOpenSource[] = "Unable to open source file";
inline constexpr char kSourceTooNarrowForDual[] =
    "Source file must be at least 2 pixels wide for a Dual-Image Stereogram";
inline constexpr char kReadingBmpFileHeader[] = "Unable to read source BITMAPFILEHEADER";
inline constexpr char kReadingBmpInfoHeader[] = "Unable to read source BITMAPINFOHEADER";
inline constexpr char kUnsupportedBmpHeader[] = "Unsupported BMP header";
inline constexpr char kBmpTooLarge[] = "Image to large...";
inline constexpr char kSourceMustBe16Color[] = "Source file must be 16-color";
inline constexpr char kSourceMustBeUncompressed[] = "Source file must be uncompressed";
inline constexpr char kReadingBmpPalette[] = "Unable to read source palette";
inline constexpr char kReadingSourceLine[] = "Unable to read source image line";
inline constexpr char kReadingTargaHeader[] = "Unable to read source TARGAFILEHEADER";
inline constexpr char kTargaTooLarge[] = "Image too large...";
inline constexpr char kTargaType[] = "Targa Source file must be Type 1, 2 or 3";
// Why a file of none of the kinds a source may be was refused: the reason
// the command line gives after the message above.
inline constexpr char kNotAPictureWeRead[] = "not a picture this program reads";
inline constexpr char kTargaPixelDepth[] = "Targa Source pixel depth not supported";
inline constexpr char kReadingImageId[] = "Unable to read Image ID Field";
inline constexpr char kTargaMapType[] = "Can only handle Type 1 color mapping.";
inline constexpr char kTargaMapTooLong[] = "Can't handle more than 256 colors.";
inline constexpr char kTargaMapEntrySize[] = "Targa Source color map entry size not supported";
inline constexpr char kReadingTargaPalette[] = "Unable to read source Palette data";
inline constexpr char kReadingPngHeader[] = "Unable to read source PNG header";
inline constexpr char kNoMemoryForInterlaced[] = "Not enough memory for an interlaced source image";
inline constexpr char kReadingPnmHeader[] = "Unable to read source PGM/PPM header";
inline constexpr char kPnmMaxval[] = "PGM/PPM Source maxval must be 1 to 65535";
inline constexpr char kReadingPfmHeader[] = "Unable to read source PFM header";
inline constexpr char kReadingJpegHeader[] = "Unable to read source JPEG header";
inline constexpr char kReadingWebpHeader[] = "Unable to read source WebP header";
inline constexpr char kSourceJpegArithmetic[] = "Source JPEG must be Huffman-coded, not arithmetic-coded";
// A turned JPEG, or a progressive one, held whole beyond the memory allowed.
inline constexpr char kNoMemoryForSourcePixels[] = "Not enough memory for the source image's pixels";
inline constexpr char kFrameSizeDiffers[] = "Source file must be the same size as the first frame";
// A PNG picture (and a GIF frame) holds at least one pixel. A BMP or Targa
// stereogram of a BMP or Targa depth map without pixels holds its header
// alone, as ever; no other pair makes a file of it.
inline constexpr char kSourceNoPixels[] =
    "Source image has no pixels: only a BMP or Targa depth map may have none, for a BMP or Targa stereogram";
// A text drawn as the source (caption kSourceFileError). The font messages
// go on with the font's name or file.
inline constexpr char kFontNotFound[] = "No installed font has the name";
inline constexpr char kCannotReadFont[] = "Unable to read the font file";
inline constexpr char kFontNotScalable[] = "The font has no outlines to draw letters of any size from";
inline constexpr char kTextHasNoLetters[] = "The text has no letters to draw: it is empty or only spaces.";
inline constexpr char kTextTooSmall[] =
    "The text is too long for the picture: its letters would be smaller than a pixel.";
inline constexpr char kNoMemoryForText[] = "Not enough memory to draw the text";

// Destination files (caption kDestinationFileError).
inline constexpr char kCannotOpenDestination[] = "Unable to open destination file";
inline constexpr char kWritingBmpFileHeader[] = "Unable to write destination BITMAPFILEHEADER";
inline constexpr char kWritingBmpInfoHeader[] = "Unable to write destination BITMAPINFOHEADER";
inline constexpr char kWritingBmpPalette[] = "Unable to write destination palette";
inline constexpr char kWritingTargaHeader[] = "Unable to write destination TARGAFILEHEADER";
inline constexpr char kWritingPngHeader[] = "Unable to write destination PNG header";
inline constexpr char kNoMemoryForPngLines[] = "Not enough memory to turn the lines of a PNG destination";
// WebP destinations: a picture beyond the format's size, or one libwebp
// had no memory to encode.
inline constexpr char kWebpTooLarge[] = "A WebP picture holds at most 16383 x 16383 pixels";
inline constexpr char kNoMemoryForWebp[] = "Not enough memory to encode the WebP destination";
inline constexpr char kWritingWebpHeader[] = "Unable to write destination WebP header";
inline constexpr char kWebpFileTooLarge[] = "A WebP file holds at most 4 GiB: write numbered frames instead";
inline constexpr char kWritingGifHeader[] = "Unable to write destination GIF header";
inline constexpr char kWritingGifFrameHeader[] = "Unable to write destination GIF frame header";
inline constexpr char kWritingGifTrailer[] = "Unable to write destination GIF trailer";
// A moving stereogram whose frames a GIF's palette cannot hold.
inline constexpr char kTooManyColorsForGif[] = "Too many colors for a GIF: write numbered PNG frames instead";
inline constexpr char kWritingDestinationImageLine[] = "Unable to write destination image line";
// The finished file could not take the destination's name.
inline constexpr char kWritingDestinationFile[] = "Unable to write destination file";

// Background files (caption kBackgroundFileError).
inline constexpr char kCannotOpenBackground[] = "Unable to open background file";
inline constexpr char kBackgroundKind[] =
    "Background file must be a BMP of 1, 4, 8 or 24 bits or a Targa of type 1, 2 or 3";
inline constexpr char kBackgroundNoPixels[] = "Background image has no pixels";
inline constexpr char kBackgroundTooLarge[] = "Background image too large...";
inline constexpr char kReadingBackgroundHeaderBytes[] = "Unable to read background header";
inline constexpr char kUnsupportedBackgroundBmpHeader[] = "Unsupported background BMP header";
inline constexpr char kBackgroundMustBeUncompressed[] = "Background file must be uncompressed";
inline constexpr char kReadingBackgroundPalette[] = "Unable to read background palette";
inline constexpr char kBackgroundMapMissing[] = "Background color map is missing";
inline constexpr char kBackgroundMapTooLong[] = "Background color map has more than 256 colors";
inline constexpr char kBackgroundMapEntrySize[] = "Background color map entry size not supported";
inline constexpr char kReadingBackgroundLine[] = "Unable to read background image line";
inline constexpr char kNoMemoryForInterlacedBackground[] = "Not enough memory for an interlaced background image";

// Colour files, read for a run (caption kColorFileError) and written by the
// Create Color File dialog (caption kCreateColorFile for an empty list,
// none for the others).
inline constexpr char kCannotOpenColorFile[] = "Unable to open color file";
inline constexpr char kReadingColorFile[] = "Unable to read color file";
inline constexpr char kColorValuesOutOfRange[] = "Color file values out of range";
inline constexpr char kEndLineBeforeStart[] = "End line must be larger than Start line";
inline constexpr char kNotAColorStyle[] = "Not RANDOM or COLORFILE mode";
inline constexpr char kNoColorsListed[] = "Add at least one color";
inline constexpr char kReadingColorEntries[] = "Unable to read color entries";
inline constexpr char kWritingColorFile[] = "Unable to write color file";
inline constexpr char kReadingBackgroundColor[] = "Unable to read background color";

// Revealing a depth map from a stereogram (miragedots-cli reveal, caption
// kRunStep).
inline constexpr char kSourceAndStereogramSize[] = "The source and the stereogram differ in size.";
inline constexpr char kCannotOpenStereogram[] = "Unable to open the stereogram.";
inline constexpr char kCannotCreateDepthMap[] = "Unable to create the depth map.";
inline constexpr char kNoPixelsToReveal[] = "The picture has no pixels to reveal a depth from.";
inline constexpr char kStereogramKind[] =
    "The stereogram is not a BMP, Targa, PNG, PGM/PPM, JPEG or WebP picture this program reads.";
inline constexpr char kStereogramPngHeader[] = "The stereogram's PNG header is damaged.";
inline constexpr char kStereogramJpegHeader[] = "The stereogram's JPEG header is damaged.";
inline constexpr char kStereogramJpegData[] = "The stereogram's JPEG data is damaged.";
inline constexpr char kStereogramWebpHeader[] = "The stereogram's WebP header is damaged.";
inline constexpr char kStereogramWebpData[] = "The stereogram's WebP data is damaged.";
inline constexpr char kStereogramJpegArithmetic[] =
    "The stereogram is an arithmetic-coded JPEG, which this program does not read.";
// A turned JPEG, a progressive one or a WebP, held whole beyond the memory
// allowed.
inline constexpr char kNoMemoryForStereogramPixels[] = "Not enough memory for the stereogram's pixels.";
inline constexpr char kStereogramPnmHeader[] = "The stereogram's PGM/PPM header is damaged.";
inline constexpr char kNoMemoryForInterlacedStereogram[] = "Not enough memory for an interlaced stereogram.";
inline constexpr char kStereogramBmpHeaderShort[] = "The stereogram's BMP header is cut short.";
inline constexpr char kStereogramSize[] = "The stereogram's size is not one this program reads.";
inline constexpr char kStereogramTargaHeaderShort[] = "The stereogram's Targa header is cut short.";
inline constexpr char kStereogramNoPixels[] = "The stereogram has no pixels.";
inline constexpr char kReadingStereogramPalette[] = "Unable to read the stereogram's palette.";
inline constexpr char kReadingStereogram[] = "Unable to read the stereogram.";
inline constexpr char kStereogramNoMoreRows[] = "The stereogram has no more rows.";
inline constexpr char kReadingStereogramRow[] = "Unable to read a stereogram row.";
inline constexpr char kWritingDepthMap[] = "Unable to write the depth map.";
inline constexpr char kNothingToVerify[] =
    "Nothing to verify: no pixel lies a pattern width away from the sides and every depth edge.";

// 3-D model sources and the depth map a run writes beside its stereogram.
inline constexpr char kReadingModel[] = "Unable to read source 3-D model: the file is damaged, cut short or not a model";
inline constexpr char kModelWithoutTriangles[] = "The source 3-D model holds no triangles";
inline constexpr char kModelIndexPastVertices[] = "The source 3-D model has a face naming a vertex it does not hold";
inline constexpr char kModelTooLarge[] = "The source 3-D model holds more than 50000000 triangles";
inline constexpr char kWritingDepthOut[] = "Unable to write the depth map file";

inline constexpr auto kCaptions = std::to_array<std::string_view>({
    kProgram, kRunStep, kSourceFileError, kDestinationFileError, kBackgroundFileError, kColorFileError, kViewError,
    kCreateColorFile,
    kInvalidSourceDirectory, kInvalidDestinationDirectory, kInvalidBackgroundDirectory, kInvalidColorFileDirectory,
});

inline constexpr auto kTexts = std::to_array<std::string_view>({
    kFilesMustDiffer, kColorFileMustDiffer, kTypeAsBackground, kTypeAsSource, kImageFileNameMissing,
    kAlreadyRunning, kFileNotFound, kCannotStartViewer, kCannotWriteSettings,
    kNoMemoryForImageLine, kNoMemoryForLineArray, kNoMemoryForOverlay, kOpeningSource, kReadingSourceHeader,
    kReadingBackgroundHeader, kSettingUpColors, kOpeningDestination, kWritingDestination, kWritingDestinationLine,
    kSeparationOutOfRange, kSeparationOutOfRangeBmp, kFrameStopped, kSliceBeyondSequence, kNoFrameToJoin, kJoinFrameSizeDiffers, kJoinStopped, kFrameOverwritesSource, kTargaEndsEarly,
    kCannotOpenSource, kSourceTooNarrowForDual, kReadingBmpFileHeader, kReadingBmpInfoHeader,
    kUnsupportedBmpHeader, kBmpTooLarge, kSourceMustBe16Color, kSourceMustBeUncompressed, kReadingBmpPalette,
    kReadingSourceLine, kReadingTargaHeader, kTargaTooLarge, kTargaType, kTargaPixelDepth, kReadingImageId,
    kTargaMapType, kTargaMapTooLong, kTargaMapEntrySize, kReadingTargaPalette, kReadingPngHeader,
    kNoMemoryForInterlaced, kReadingPnmHeader, kPnmMaxval, kReadingPfmHeader, kFrameSizeDiffers,
    kSourceNoPixels, kFontNotFound, kCannotReadFont, kFontNotScalable, kTextHasNoLetters, kTextTooSmall,
    kNoMemoryForText,
    kCannotOpenDestination, kWritingBmpFileHeader, kWritingBmpInfoHeader, kWritingBmpPalette,
    kWritingTargaHeader, kWritingPngHeader, kNoMemoryForPngLines, kWritingDestinationImageLine,
    kWritingDestinationFile, kWebpTooLarge, kNoMemoryForWebp, kWritingWebpHeader,
    kWebpFileTooLarge, kWritingGifHeader, kWritingGifFrameHeader, kWritingGifTrailer, kTooManyColorsForGif,
    kCannotOpenBackground, kBackgroundKind, kBackgroundNoPixels, kBackgroundTooLarge,
    kReadingBackgroundHeaderBytes, kUnsupportedBackgroundBmpHeader, kBackgroundMustBeUncompressed,
    kReadingBackgroundPalette, kBackgroundMapMissing, kBackgroundMapTooLong, kBackgroundMapEntrySize,
    kReadingBackgroundLine, kNoMemoryForInterlacedBackground,
    kCannotOpenColorFile, kReadingColorFile, kColorValuesOutOfRange, kEndLineBeforeStart, kNotAColorStyle,
    kNoColorsListed, kReadingColorEntries, kWritingColorFile, kReadingBackgroundColor,
    kSourceAndStereogramSize, kCannotOpenStereogram, kCannotCreateDepthMap, kNoPixelsToReveal, kStereogramKind,
    kStereogramBmpHeaderShort, kStereogramSize, kStereogramTargaHeaderShort, kStereogramNoPixels,
    kReadingStereogramPalette, kReadingStereogram, kStereogramNoMoreRows, kReadingStereogramRow, kWritingDepthMap,
    kStereogramPngHeader, kStereogramPnmHeader, kNoMemoryForInterlacedStereogram, kNothingToVerify,
    kStereogramJpegHeader, kStereogramJpegData, kNoMemoryForStereogramPixels, kReadingJpegHeader,
    kNoMemoryForSourcePixels, kSourceJpegArithmetic, kStereogramJpegArithmetic, kReadingWebpHeader,
    kStereogramWebpHeader, kStereogramWebpData,
    kReadingModel, kModelWithoutTriangles, kModelIndexPastVertices, kModelTooLarge, kWritingDepthOut,
});

}  // namespace miragedots::messages
