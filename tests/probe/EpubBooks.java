// Checks several EPUB books in one run of the checker's library (each run of its command line
// starts a Java machine of its own and checks one book). Prints the checker's messages and a
// line per book with errors or warnings; exits 1 when there was any.
//
//   java -cp /usr/share/java/epubcheck.jar EpubBooks.java a.epub b.epub ...
import com.adobe.epubcheck.api.EpubCheck;
import com.adobe.epubcheck.util.DefaultReportImpl;
import java.io.File;

public class EpubBooks {
  public static void main(String[] args) {
    int failed = 0;
    for (String path : args) {
      DefaultReportImpl report = new DefaultReportImpl(path);
      new EpubCheck(new File(path), report).doValidate();
      int problems = report.getFatalErrorCount() + report.getErrorCount() + report.getWarningCount();
      if (problems > 0) {
        System.out.println("FAIL " + path + ": " + problems + " errors or warnings");
        failed++;
      }
    }
    System.exit(failed == 0 ? 0 : 1);
  }
}
