import com.example.*;
dynamic class com.example.Shape extends Base implements IShape {
  private static var count:Number = 0;
  function Shape(n:String) { count++; }
  public function get area():Number { return 0; }
}
